#pragma once

#include "core/json/json_read.h"

#include <QWidget>

namespace oravela {

// The files of an exam request as small round marks, at most `maxDots` (the rest summed up as "+N"); a
// click previews the file (images in the viewer, other files outside).
class ExamAttachmentDots : public QWidget
{
    Q_OBJECT

public:
    ExamAttachmentDots(const JsonList& files, int maxDots, QWidget* parent = nullptr);

    int dotCount() const { return m_dots; }

private:
    int m_dots = 0;
};

} // namespace oravela
