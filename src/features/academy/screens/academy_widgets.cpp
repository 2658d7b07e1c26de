#include "features/academy/screens/academy_widgets.h"

#include <QProgressBar>

namespace oravela {

AppIconKind academyLessonIcon(const QString& type)
{
    if (type == u"video")
        return AppIconKind::playCircle;
    if (type == u"pdf")
        return AppIconKind::description;
    if (type == u"article")
        return AppIconKind::assignment;
    return AppIconKind::checklist;
}

QProgressBar* makeAcademyProgressBar(int percent, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("academyProgress"));
    bar->setRange(0, 100);
    bar->setValue(percent);
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    return bar;
}

} // namespace oravela
