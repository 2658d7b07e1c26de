#pragma once

class QScrollArea;

namespace oravela {

// After the frame being prepared (when the new content is laid out), slides the area to its end in
// 250 ms, easing out: a conversation follows its newest message.
void glideToEnd(QScrollArea* area);

} // namespace oravela
