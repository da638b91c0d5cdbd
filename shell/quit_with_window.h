#pragma once

class QWindow;

namespace velmora::shell {

// Ends the program once `window` is closed (hidden for good), whatever other
// top-level windows are still around. Qt's own quit on the last closed window
// weighs every visible top-level window (a share or file dialog still open)
// and drops its posted quit when any window shows meanwhile.
void quitWithWindow(QWindow& window);

} // namespace velmora::shell
