/*
 * Builds a title bar above a scroll area and keeps one content widget at a time in the scrolling
 * column. showWaiting() and showMessage() each make a widget and pass it to setContent(), so
 * spinner, message and page content replace one another. The title lies outside the scroll area
 * and stays in place.
 */
#include "features/signatures/widgets/public_page_frame.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

PublicPageFrame::PublicPageFrame(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("publicPageFrame"));
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(24, 16, 24, 16);
    auto* heading = new QLabel(title, bar);
    heading->setObjectName(QStringLiteral("publicPageTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    barRow->addWidget(heading);
    outer->addWidget(bar);
    outer->addWidget(new DividerLine(this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Sideways scrolling has no bar, so content is expected to wrap or shrink to the column.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget(page);
    // With margins of 24 on both sides, a viewport 400 wide leaves the column 352; one 1000 wide
    // would leave 952, and the column stops at 560.
    column->setMaximumWidth(maxWidth);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setAlignment(Qt::AlignTop);
    centre->addWidget(column);
    scroll->setWidget(page);
    // Has to follow setWidget(), which turns the page's background filling on. With both fills
    // off, the frame's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
}

void PublicPageFrame::setContent(QWidget* content)
{
    // The old widget is hidden at once but deleted later, because the call may come from one of
    // its own signals. The new content must be another widget and not null. m_content is a
    // QPointer, so content destroyed elsewhere reads as null here.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_column->addWidget(content);
    content->show();
}

void PublicPageFrame::showWaiting()
{
    auto* wait = new QWidget;
    auto* line = new QVBoxLayout(wait);
    line->addWidget(new BusySpinner(32, appColors().sage600, wait), 0, Qt::AlignCenter);
    setContent(wait);
}

void PublicPageFrame::showMessage(const QString& text)
{
    // Made without a parent; adding it to the column in setContent() gives it one.
    QLabel* label = makeWrappedLabel(text, nullptr);
    label->setAlignment(Qt::AlignCenter);
    setContent(label);
}

} // namespace oravela

#include "moc_public_page_frame.cpp"
