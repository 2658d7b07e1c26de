#include "core/widgets/dialogs/app_form_dialog.h"

#include "core/theme/app_breakpoints.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/dialog_placement.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/stop_scroll_chain.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

constexpr int kFormPadding = 24;
constexpr int kSidePanelGap = 12;
// Room around the fields inside the scroller, so focus borders are not cut.
const QMargins kContentPadding(3, 12, 3, 3);

} // namespace

AppFormDialog::AppFormDialog(QWidget* context, const QString& title, Sizing sizing)
    : AppDialog(dialogParentFor(context))
    , m_sizing(sizing)
{
    setWindowTitle(title);
    build(new AppDialogTitle(title));
}

AppFormDialog::AppFormDialog(QWidget* context, AppDialogTitle* title, Sizing sizing)
    : AppDialog(dialogParentFor(context))
    , m_sizing(sizing)
{
    setWindowTitle(title->text());
    build(title);
}

void AppFormDialog::build(AppDialogTitle* title)
{
    setObjectName(QStringLiteral("appFormDialog"));
    m_title = title;
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(kFormPadding, kFormPadding - 4, kFormPadding, kFormPadding);
    m_layout->setSpacing(8);
    m_layout->addWidget(title);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("appFormDialogScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("appFormDialogContent"));
    auto* padding = new QVBoxLayout(content);
    padding->setContentsMargins(kContentPadding);
    m_fields = new FormFieldGrid(content);
    padding->addWidget(m_fields);
    padding->addStretch(1);
    m_scroll->setWidget(content);
    // A line shown later (an error under the fields) makes the dialog taller rather than scrolling away.
    content->installEventFilter(this);
    // The fields sit on the dialog's own surface: setWidget() fills the content with the window colour.
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    stopScrollChain(m_scroll);
    m_body = new QHBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(kSidePanelGap);
    m_body->addWidget(m_scroll, 1);
    m_layout->addLayout(m_body, 1);
    updateSizing();
}

void AppFormDialog::setActions(QList<QPushButton*> actions)
{
    delete m_actions;
    m_actions = new DialogActions(std::move(actions), this);
    m_layout->addSpacing(8);
    m_layout->addWidget(m_actions);
}

void AppFormDialog::setSidePanel(QWidget* panel)
{
    delete m_sidePanel;
    m_sidePanel = panel;
    if (panel) {
        panel->setParent(this);
        panel->hide();
        m_body->insertWidget(0, panel);
    }
    updateSizing();
}

void AppFormDialog::setSidePanelWanted(bool wanted)
{
    m_sidePanelWanted = wanted;
    updateSizing();
}

QWidget* AppFormDialog::hostWindow() const { return parentWidget() ? parentWidget()->window() : nullptr; }

void AppFormDialog::updateSizing() { applySizing(false); }

void AppFormDialog::applySizing(bool hostResized)
{
    QWidget* host = hostWindow();
    if (host != m_host) {
        if (m_host)
            m_host->removeEventFilter(this);
        m_host = host;
        if (host)
            host->installEventFilter(this);
    }
    const int windowWidth = host ? host->width() : DialogMetrics::baseWidth + DialogMetrics::windowMargin;
    const int windowHeight = host ? host->height() : 800;
    const QRect screenArea = DialogPlacement::availableFor(this);
    const QSize frame = frameGeometry().size() - size();
    const bool wide = windowWidth >= AppBreakpoints::wideFrom;
    const bool panelShown = m_sidePanel && m_sidePanelWanted && wide;
    if (m_sidePanel)
        m_sidePanel->setVisible(panelShown);
    const int panelWidth = panelShown ? m_sidePanel->width() + kSidePanelGap : 0;
    // A window wider or taller than its screen still gets a dialog whose buttons are on the screen.
    const int screenWidth = screenArea.isEmpty() ? QWIDGETSIZE_MAX : screenArea.width() - frame.width();
    if (m_sizing.requestedWidth) {
        const double asked = !wide && m_sizing.narrowWidth ? *m_sizing.narrowWidth : *m_sizing.requestedWidth;
        setFixedWidth(std::min(screenWidth, int(DialogMetrics::dialogWidth(windowWidth, asked + panelWidth))));
        m_fields->setTwoColumns(m_sizing.twoColumnsWhenWide && wide);
    } else {
        setFixedWidth(std::min(screenWidth,
            DialogMetrics::formDialogWidth(windowWidth, m_sizing.baseWidth + panelWidth, m_sizing.cap + panelWidth)));
        m_fields->setTwoColumns(windowWidth >= AppBreakpoints::wideFrom);
    }

    int maxHeight = int(DialogMetrics::dialogHeight(windowHeight, windowWidth, m_sizing.heightFraction));
    if (!screenArea.isEmpty())
        maxHeight = std::min(maxHeight, screenArea.height() - frame.height());
    // Let the scroller ask for all its content up to what the window allows. The floor goes first: a floor
    // left from a narrower window would otherwise hold the dialog above its new ceiling.
    const int chrome = m_title->sizeHint().height() + (m_actions ? m_actions->sizeHint().height() + 16 : 0)
        + m_layout->contentsMargins().top() + m_layout->contentsMargins().bottom() + 8;
    m_scroll->widget()->setMinimumWidth(contentWidthFor(width() - panelWidth));
    const int scrollHeight = std::max(0, std::min(contentHeightFor(width() - panelWidth), maxHeight - chrome));
    m_scroll->setMinimumHeight(scrollHeight);
    m_layout->activate();
    setMaximumHeight(maxHeight);
    // Nothing else shrinks an open dialog whose window got wider, nor grows it back to its content.
    if (hostResized && isVisible())
        resize(width(), std::min(std::max(chrome + scrollHeight, minimumHeight()), maxHeight));
    if (wide != m_wideWindow) {
        m_wideWindow = wide;
        Q_EMIT wideWindowChanged(wide);
    }
    if (const bool compact = windowWidth < AppBreakpoints::compactBelow; compact != m_compactWindow) {
        m_compactWindow = compact;
        Q_EMIT compactWindowChanged(compact);
    }
}

// Beside a scroll bar: the scroll area measures wrapped text at no more than the content's least width (or its
// narrower hint), so with that least width the two measures agree and content that fits never brings up the
// bar, which would take its width and push the last lines out of view.
int AppFormDialog::contentWidthFor(int dialogWidth) const
{
    return std::max(0,
        dialogWidth - m_layout->contentsMargins().left() - m_layout->contentsMargins().right()
            - m_scroll->verticalScrollBar()->sizeHint().width());
}

int AppFormDialog::contentHeightFor(int dialogWidth) const
{
    const QWidget* content = m_scroll->widget();
    const int width = contentWidthFor(dialogWidth);
    if (!content->hasHeightForWidth())
        return content->sizeHint().height();
    // A layout's height for a width counts only what it can measure that way (a tab page without
    // wrapping text adds little): the content never asks for less than its own minimum.
    return std::max(content->heightForWidth(width), content->minimumSizeHint().height());
}

void AppFormDialog::showEvent(QShowEvent* event)
{
    updateSizing();
    AppDialog::showEvent(event);
}

bool AppFormDialog::eventFilter(QObject* watched, QEvent* event)
{
    const bool hostResized = watched == m_host && event->type() == QEvent::Resize;
    const bool contentChanged = watched == m_scroll->widget() && event->type() == QEvent::LayoutRequest;
    if (hostResized || contentChanged)
        applySizing(hostResized);
    return AppDialog::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_app_form_dialog.cpp"
