/*
 * Shows a pop-up for finding a variable by group tab or by search, and reports the chosen key
 * once. Typing or changing tab leads to redraw(), which fetches the rows, refills the list and
 * fits the pop-up to its content again. Enter, a click or an activated row ends in finish(), and
 * so does hiding the panel, with an empty key. pick() wraps this for callers: it makes the panel,
 * places it beside the button, waits for the signal and disposes of the panel.
 */
#include "features/documents/widgets/variable_panel.h"

#include "core/state/signal_wait.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Returned without a parent; setItemWidget() in redraw() takes it over. An unavailable row shows
// the fixed notice even if it has an example, and an available one without an example has just its
// label.
QWidget* variablePanelRow(const VariablePanelRow& row, bool searching)
{
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(10, 6, 10, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    const QColor ink = row.unavailable ? appColors().inkMuted : appColors().ink;
    auto* label = new QLabel(row.label, widget);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
    texts->addWidget(label);
    if (!row.example.isEmpty() || row.unavailable) {
        // One line, cut with "…" at whatever width the row has.
        auto* example = new ElidedLabel(row.unavailable ? QStringLiteral("Sem dado no cadastro") : row.example, widget);
        example->setObjectName(QStringLiteral("variableExample"));
        example->setColor(appColors().inkMuted);
        QFont small = example->font();
        small.setPixelSize(12);
        small.setItalic(row.unavailable);
        example->setFont(small);
        texts->addWidget(example);
    }
    layout->addLayout(texts, 1);
    // The tabs are hidden during a search, so the row itself has to name its group.
    if (searching) {
        auto* group = new QLabel(row.group, widget);
        group->setStyleSheet(
            QStringLiteral("color: %1; font-weight: 600; font-size: 11px;").arg(currentAccent().primary.name()));
        layout->addWidget(group, 0, Qt::AlignTop);
    }
    return widget;
}

} // namespace

VariablePanel::VariablePanel(std::optional<VariableValues> values, bool disableEmpty, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_values(std::move(values))
    , m_disableEmpty(disableEmpty)
{
    setObjectName(QStringLiteral("variablePanel"));
    setProperty("appSurface", true);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("variableSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar variável…"));
    m_search->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::LeadingPosition);
    QAction* clear
        = m_search->addAction(appIcon(AppIconKind::close, appColors().inkMuted, 18), QLineEdit::TrailingPosition);
    clear->setToolTip(QStringLiteral("Limpar busca"));
    clear->setVisible(false);
    connect(clear, &QAction::triggered, m_search, &QLineEdit::clear);
    connect(m_search, &QLineEdit::textChanged, this, [this, clear](const QString& text) {
        clear->setVisible(!text.trimmed().isEmpty());
        redraw();
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (const std::optional<QString> key = variable_panel::firstAvailableKey(m_rows))
            finish(*key);
    });
    layout->addWidget(m_search);
    QList<AppTab> tabs;
    for (const QString& group : variable_panel::groups())
        tabs.append(AppTab { group });
    m_tabs = new AppTabBar(tabs, this);
    connect(m_tabs, &AppTabBar::currentChanged, this, &VariablePanel::selectGroup);
    layout->addWidget(m_tabs);
    m_divider = new DividerLine(this);
    layout->addWidget(m_divider);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("variableRows"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // On some platforms a single click also activates the item, so both signals may arrive for one
    // pick; finish() lets just the first through.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pickRow(m_list->row(item)); });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { pickRow(m_list->row(item)); });
    layout->addWidget(m_list, 1);
    m_empty = new QLabel(QStringLiteral("Nenhuma variável encontrada."), this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("textRole", QStringLiteral("muted"));
    layout->addWidget(m_empty, 1);
    // Has to come after all the parts are made, since it shows, hides and fills them.
    redraw();
    if (!(parent && AppBreakpoints::isCompact(parent)))
        m_search->setFocus(Qt::PopupFocusReason);
}

void VariablePanel::selectGroup(int group)
{
    m_group = group;
    redraw();
}

void VariablePanel::redraw()
{
    const bool searching = !m_search->text().trimmed().isEmpty();
    // Item n of the list stands for m_rows[n], and pickRow() relies on that: the two must be
    // refilled together and in the same order.
    m_rows = variable_panel::rows(m_search->text(), m_group, m_values, m_disableEmpty);
    m_tabs->setVisible(!searching);
    m_divider->setVisible(searching);
    m_list->clear();
    for (const VariablePanelRow& row : std::as_const(m_rows)) {
        auto* item = new QListWidgetItem(m_list);
        QWidget* widget = variablePanelRow(row, searching);
        // As wide as the list (the example gives way), as tall as the row.
        item->setSizeHint(QSize(0, widget->sizeHint().height()));
        // This stops selection, not clicks: the item stays enabled and still emits itemClicked,
        // which is why pickRow() checks `unavailable` again.
        if (row.unavailable)
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        m_list->setItemWidget(item, widget);
    }
    m_list->setVisible(!m_rows.isEmpty());
    m_empty->setVisible(m_rows.isEmpty());
    fitToContent();
}

int VariablePanel::contentHeight() const
{
    // What the layout asks of the shown parts, the list as tall as all its rows.
    const QMargins margins = layout()->contentsMargins();
    int height = margins.top() + margins.bottom() + 2 * frameWidth();
    int shown = 0;
    for (int index = 0; index < layout()->count(); ++index) {
        // isVisibleTo() tells whether a part would show along with the panel. isVisible() would be
        // false for every part before the panel is on screen, when place() first needs the height.
        QWidget* part = layout()->itemAt(index)->widget();
        if (!part || !part->isVisibleTo(this))
            continue;
        ++shown;
        if (part != m_list) {
            height += layout()->itemAt(index)->sizeHint().height();
            continue;
        }
        height += 2 * m_list->frameWidth();
        for (int row = 0; row < m_list->count(); ++row)
            height += m_list->item(row)->sizeHint().height();
    }
    // Spacing lies between shown parts only: search, tabs and list make three parts, so 2 gaps of
    // 6 px, 12 in all.
    return height + layout()->spacing() * std::max(shown - 1, 0);
}

// Call it before show(). `anchor` is in the coordinates of `window`; both are kept so that later
// redraws can fit the panel again.
void VariablePanel::place(QWidget* window, const QRect& anchor)
{
    m_window = window;
    m_anchor = anchor;
    fitToContent();
}

void VariablePanel::fitToContent()
{
    // The constructor's redraw() gets here before place() has given a window.
    if (!m_window)
        return;
    const QRect place = variable_panel::geometry(m_window->size(), m_anchor, contentHeight());
    // The pop-up is a top-level window, so the place worked out inside `window` is turned into
    // screen coordinates.
    setGeometry(QRect(m_window->mapToGlobal(place.topLeft()), place.size()));
}

void VariablePanel::pickRow(int index)
{
    if (index < 0 || index >= m_rows.size() || m_rows.at(index).unavailable)
        return;
    finish(m_rows.at(index).key);
}

void VariablePanel::finish(const QString& key)
{
    if (m_finished)
        return;
    // Set before the signal and hide(): hiding calls hideEvent(), which calls finish() again with
    // an empty key and would report a second answer.
    m_finished = true;
    emit finished(key);
    hide();
}

void VariablePanel::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Closing without a pick, such as by a click outside the pop-up, reports an empty key. After a
    // pick this does nothing.
    finish(QString());
}

QCoro::Task<std::optional<QString>> VariablePanel::pick(
    QWidget* button, std::optional<VariableValues> values, bool disableEmpty)
{
    // An answer already held for this key is used without opening a panel. The outer optional says
    // whether there is one; an empty inner one means nothing was picked.
    if (const auto answer = takeModalAnswer(dialogKey)) {
        if (!*answer)
            co_return std::nullopt;
        co_return (*answer)->toString();
    }
    QWidget* window = button->window();
    // The panel is a child of the window and can be destroyed during the wait, so it is held by a
    // QPointer and tested afterwards.
    QPointer<VariablePanel> panel = new VariablePanel(std::move(values), disableEmpty, window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->place(window, QRect(button->mapTo(window, QPoint(0, 0)), button->size()));
    panel->show();
    // A panel destroyed with its window answers nothing rather than leaving the caller waiting.
    SignalWait finished(panel.data(), &VariablePanel::finished);
    const std::optional<std::tuple<QString>> picked = co_await finished;
    // hide() does not trigger WA_DeleteOnClose, so a picked panel is disposed of here. It must be
    // deleteLater(): this may resume from inside finish(), which still has to call hide() on the
    // panel.
    if (panel)
        panel->deleteLater();
    if (!picked || std::get<0>(*picked).isEmpty())
        co_return std::nullopt;
    co_return std::get<0>(*picked);
}

} // namespace oravela

#include "moc_variable_panel.cpp"
