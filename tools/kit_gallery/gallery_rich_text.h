#pragma once

class QWidget;

namespace oravela::gallery {

// The rich-text editor holding every format it writes, a table and a picture, beside the compact and full
// previews of the same text.
QWidget* richTextSection();

} // namespace oravela::gallery
