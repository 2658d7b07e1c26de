/*
 * Widget builders shared by the terms pages: the loading page, the scrolling form page and the
 * section card. They hold no state; the caller fills the returned columns and toggles the progress
 * bar.
 */
#include "features/terms_settings/widgets/terms_page_parts.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/page/page_scaffold.h"

#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

void addTermsLoadingPage(QStackedWidget* pages)
{
    auto* loading = new QWidget(pages);
    (new QVBoxLayout(loading))->addWidget(new BusySpinner(28, appColors().sage600, loading), 0, Qt::AlignCenter);
    // The page takes the next free index, so it must be added first to match termsLoadingPage,
    // which is 0.
    pages->addWidget(loading);
}

TermsFormPage makeTermsFormPage(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* progress = new QProgressBar(holder);
    // An empty range makes the bar run as a busy indicator without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(3);
    progress->setVisible(false);
    outer->addWidget(progress);
    auto* scroll = new QScrollArea(holder);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);
    auto* form = new QWidget(scroll);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(PageScaffold::paddingOf(parent));
    column->setSpacing(16);
    // Set after the form has its layout, as QScrollArea requires; a layout added later would leave
    // the form invisible.
    scroll->setWidget(form);
    return { holder, progress, column };
}

// The card is created without a parent, so the caller must place it in a layout or own it. Empty
// texts add no row and so no stray spacing.
std::pair<QWidget*, QVBoxLayout*> makeTermsSectionCard(const QString& title, const QString& subtitle)
{
    auto* card = new AppSurfaceCard;
    auto* content = new QWidget(card);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!title.isEmpty())
        column->addWidget(makeWrappedLabel(title, content, "subtitle"));
    if (!subtitle.isEmpty())
        column->addWidget(makeWrappedLabel(subtitle, content, "caption"));
    card->setContent(content);
    return { card, column };
}

} // namespace oravela
