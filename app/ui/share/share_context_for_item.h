#pragma once

#include "app/services/share_card_service.h"

class QQuickItem;

namespace velmora {

// The share sheet's anchor and checks for a view: its rectangle on screen once
// laid out, its screen, whether it is still shown, and the app's snack bars.
ShareContext shareContextForItem(QQuickItem* item);

} // namespace velmora
