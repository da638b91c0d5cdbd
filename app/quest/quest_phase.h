#pragma once

namespace velmora {

// setup: choosing a hero; running: a quest is under way; complete: the result.
enum class QuestPhase { setup, running, complete };

} // namespace velmora
