/*
 * Supplies the academy screens with the icon name for a lesson type and with a slim progress bar.
 */
#include "features/academy/screens/academy_widgets.h"

#include <QProgressBar>

namespace oravela {

QString academyLessonIcon(const QString& type)
{
    // The match is exact and case-sensitive: "video" gives the play circle, while "Video" or an
    // empty type falls through to the book.
    if (type == u"video")
        return QStringLiteral("play_circle");
    if (type == u"pdf")
        return QStringLiteral("picture_as_pdf");
    if (type == u"article")
        return QStringLiteral("article");
    return QStringLiteral("menu_book");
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
