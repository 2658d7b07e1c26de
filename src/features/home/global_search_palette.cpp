/*
 * Covers the window with a dimmed backdrop and a card holding a search field, a message area and a
 * result list. Each edit goes to onChanged, which resets the state and schedules run; an answer, a
 * failure or a change of the user ends in render, which works out what to show from the query,
 * m_groups, m_loading and m_error. Rows are rebuilt on each render, so the highlight is kept as an
 * index. Choosing a row, Esc in the field or a press outside the card goes through dismiss, after
 * which the palette deletes itself.
 */
#include "features/home/global_search_palette.h"

#include "core/api/error_texts.h"
#include "core/api/notification/notification_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_curves.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/motion_preference.h"
#include "core/widgets/foundation/move_tab_within.h"
#include "core/widgets/foundation/own_text_color.h"
#include "features/home/palette_row_button.h"
#include "features/team_chat/support_chat_opener.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* paletteMuted(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // What is said here may hold what was typed or what the service answered.
    label->setTextFormat(Qt::PlainText);
    setOwnTextColor(label, appColors().inkMuted);
    return label;
}

} // namespace

// The palette belongs to the context's window and deletes itself once dismissed, so a caller must
// not use the returned pointer after closed. The fade is set up before show, so the first paint is
// already transparent.
GlobalSearchPalette* GlobalSearchPalette::open(QWidget* context)
{
    auto* palette = new GlobalSearchPalette(context->window());
    palette->fadeIn();
    palette->show();
    palette->raise();
    palette->m_field->setFocus(Qt::PopupFocusReason);
    return palette;
}

GlobalSearchPalette::GlobalSearchPalette(QWidget* window)
    : QWidget(window)
    , m_auth(readProvider(authProvider))
{
    setObjectName(QStringLiteral("globalSearchPalette"));
    setAccessibleName(QStringLiteral("Busca"));
    window->installEventFilter(this);
    // What it offers follows the user map (rights, tabs, role).
    connect(&m_auth, &Notifier::changed, this, &GlobalSearchPalette::render);
    // The card must exist before render, which writes to its widgets. render ends with another
    // place, because the card's height depends on whether the list or a message shows.
    buildCard();
    place();
    render();
}

GlobalSearchPalette::~GlobalSearchPalette() = default;

void GlobalSearchPalette::fadeIn()
{
    if (motionReduced())
        return;
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0);
    setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", this);
    animation->setDuration(fadeInMs);
    animation->setEndValue(1.0);
    animation->setEasingCurve(easeOutCurve());
    // Drawn through the effect only while it fades: afterwards the card paints as any other widget.
    connect(animation, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void GlobalSearchPalette::buildCard()
{
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("globalSearchCard"));
    // A plain child widget paints no background of its own, so the dark backdrop would show
    // through the card.
    m_card->setAutoFillBackground(true);
    QPalette cardPalette = m_card->palette();
    cardPalette.setColor(QPalette::Window, appColors().surface);
    m_card->setPalette(cardPalette);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(16, 10, 12, 10);
    auto* icon = new QLabel(m_card);
    icon->setPixmap(iconPixmap(QStringLiteral("search"), appColors().inkMuted, 20));
    m_field = new QLineEdit(m_card);
    m_field->setObjectName(QStringLiteral("globalSearchField"));
    m_field->setPlaceholderText(QStringLiteral("Paciente ou o que quer fazer…"));
    m_field->setFrame(false);
    // Lets eventFilter take the arrows, Enter and Esc before the field handles them, so focus
    // stays in the field while the highlight moves.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &GlobalSearchPalette::onChanged);
    m_spinner = new BusySpinner(18, currentAccent().primary, m_card);
    m_clear = new QToolButton(m_card);
    m_clear->setAutoRaise(true);
    m_clear->setToolTip(QStringLiteral("Limpar"));
    m_clear->setAccessibleName(QStringLiteral("Limpar"));
    m_clear->setIcon(themedIcon(QStringLiteral("close"), appColors().inkSoft));
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_field->clear();
        m_field->setFocus();
    });
    fieldRow->addWidget(icon);
    fieldRow->addWidget(m_field, 1);
    fieldRow->addWidget(m_spinner);
    fieldRow->addWidget(m_clear);
    column->addLayout(fieldRow);
    column->addWidget(new DividerLine(m_card, 0, &AppColorsExt::border));

    m_messageBox = new QWidget(m_card);
    auto* messageColumn = new QVBoxLayout(m_messageBox);
    messageColumn->setContentsMargins(24, 24, 24, 24);
    m_message = paletteMuted({}, m_messageBox);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_hint = paletteMuted(
        QStringLiteral("Procurando onde fica ou como se faz? O Suporte responde aqui mesmo."), m_messageBox);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_support = makeTonalButton(QStringLiteral("Perguntar ao Suporte"), m_messageBox);
    m_support->setIcon(themedIcon(QStringLiteral("headset"), currentAccent().onSecondaryContainer));
    connect(m_support, &QPushButton::clicked, this, &GlobalSearchPalette::askSupport);
    messageColumn->addWidget(m_message);
    messageColumn->addWidget(m_hint);
    messageColumn->addWidget(m_support, 0, Qt::AlignCenter);
    column->addWidget(m_messageBox);

    m_scroll = new QScrollArea(m_card);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_scroll, 1);

    m_footer = new QWidget(m_card);
    auto* footerRow = new QHBoxLayout(m_footer);
    footerRow->setContentsMargins(16, 8, 16, 8);
    footerRow->addWidget(paletteMuted(QStringLiteral("↑↓ navegar"), m_footer));
    footerRow->addSpacing(16);
    footerRow->addWidget(paletteMuted(QStringLiteral("↵ abrir"), m_footer));
    footerRow->addStretch();
    footerRow->addWidget(paletteMuted(QStringLiteral("Esc fechar"), m_footer));
    column->addWidget(new DividerLine(m_card, 0, &AppColorsExt::border));
    column->addWidget(m_footer);
}

QString GlobalSearchPalette::trimmedQuery() const { return m_field->text().trimmed(); }

// Every edit cancels the scheduled search and puts the highlight back on the first row. For a
// query long enough, m_loading turns on before the request starts, so the spinner covers the
// debounce too, and m_groups keeps the earlier answer until the new one arrives. A query too short
// drops both the groups and the loading state.
void GlobalSearchPalette::onChanged()
{
    m_debounce.cancel();
    const QString text = trimmedQuery();
    m_error.clear();
    m_highlight = 0;
    if (paletteQueryTooShort(text)) {
        m_groups = JsonList();
        m_loading = false;
    } else {
        m_loading = true;
        m_debounce.call([this, text] { run(text); });
    }
    render();
}

// Both outcomes compare the text they were sent for with the field's current one. If "ana" is on
// its way when the field becomes "anab", the answer for "ana" is ignored and m_loading stays on
// for the newer search.
void GlobalSearchPalette::run(const QString& text)
{
    whileAlive(
        this, readProvider(notificationApiProvider).globalSearch(text),
        [this, text](JsonList groups) {
            // An answer for an older text never replaces the rows of the newer one.
            if (trimmedQuery() != text)
                return;
            m_groups = std::move(groups);
            m_loading = false;
            m_error.clear();
            m_highlight = 0;
            render();
        },
        [this, text](std::exception_ptr error) { failed(text, error); });
}

void GlobalSearchPalette::failed(const QString& text, std::exception_ptr error)
{
    if (trimmedQuery() != text)
        return;
    m_groups = JsonList();
    m_loading = false;
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        m_error = friendlyRequestMessage(failure);
    } catch (...) {
        m_error = QStringLiteral("Não foi possível buscar. Tente novamente.");
    }
    render();
}

// Rebuilds the view from the current state, so it can follow any change. The message cases run in
// order: a failure hides the list even when there are rows, rows win over "Buscando…", and the
// support offer appears only for a finished search with no rows, when the support chat is
// available.
void GlobalSearchPalette::render()
{
    const QString query = trimmedQuery();
    m_spinner->setVisible(m_loading);
    // The spinner and the clear button take turns at the end of the field row. The untrimmed text
    // counts here, so a field with only spaces can still be cleared.
    m_clear->setVisible(!m_loading && !m_field->text().isEmpty());
    m_footer->setVisible(window()->width() >= 600);
    const bool support = readProvider(supportChatOpenerProvider).isAvailable();
    const QList<PaletteSection> sections = paletteSections(query, m_groups, m_auth.user(), support);
    const qsizetype count = paletteRowsOf(sections).size();
    // Rows may have gone since the last render: with 3 rows left, a highlight of 5 becomes 2. With
    // no rows it rests at 0.
    m_highlight = count == 0 ? 0 : std::min<int>(m_highlight, int(count - 1));
    if (!m_error.isEmpty())
        showMessage(m_error, false);
    else if (sections.isEmpty() && m_loading)
        showMessage(QStringLiteral("Buscando…"), false);
    else if (sections.isEmpty() && paletteQueryTooShort(query))
        showMessage(QStringLiteral("Digite ao menos 2 caracteres."), false);
    else if (sections.isEmpty())
        showMessage(QStringLiteral("Nenhum resultado para “") + query + QStringLiteral("”."), support);
    else
        showMessage({}, false);
    renderList(sections);
    place();
}

void GlobalSearchPalette::showMessage(const QString& message, bool offerSupport)
{
    m_message->setText(message);
    m_messageBox->setVisible(!message.isEmpty());
    m_hint->setVisible(offerSupport);
    m_support->setVisible(offerSupport);
    m_scroll->setVisible(message.isEmpty());
}

// isVisible also needs the palette itself on screen, so this is empty before it is shown and after
// it is dismissed, even if a message is set.
QString GlobalSearchPalette::bodyMessage() const { return m_messageBox->isVisible() ? m_message->text() : QString(); }

void GlobalSearchPalette::renderList(const QList<PaletteSection>& sections)
{
    // The buttons die with the old list, so their pointers go first. takeWidget gives up the
    // scroll area's ownership, which leaves the deletion to this code; deleteLater waits until
    // control is back in the event loop.
    m_rowButtons.clear();
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    m_list = new QWidget(m_scroll);
    auto* column = new QVBoxLayout(m_list);
    column->setContentsMargins(4, 4, 4, 8);
    column->setSpacing(0);
    for (const PaletteSection& section : sections) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(12, 10, 12, 4);
        header->addWidget(paletteMuted(section.title, m_list), 1);
        header->addWidget(paletteMuted(QString::number(section.rows.size()), m_list));
        column->addLayout(header);
        for (const PaletteRow& row : section.rows) {
            auto* button = new PaletteRowButton(row, m_list);
            // The index runs across sections: after a first section of 3 rows, the next one starts
            // at 3. It matches the button's place in m_rowButtons, which setHighlight and activate
            // rely on.
            const int index = int(m_rowButtons.size());
            connect(button, &QAbstractButton::clicked, this, [this, index] { activate(index); });
            // Hovering doesn't scroll, otherwise rows would slide under the resting mouse and take
            // the highlight in turn.
            connect(button, &PaletteRowButton::hovered, this, [this, index] { setHighlight(index, false); });
            button->setHighlighted(index == m_highlight);
            m_rowButtons.append(button);
            column->addWidget(button);
        }
    }
    column->addStretch();
    m_scroll->setWidget(m_list);
}

void GlobalSearchPalette::setHighlight(int index, bool reveal)
{
    if (m_rowButtons.isEmpty())
        return;
    // Stops at both ends instead of going round: with 5 rows, Down at index 4 asks for 5 and stays
    // at 4.
    m_highlight = std::clamp(index, 0, int(m_rowButtons.size()) - 1);
    for (int i = 0; i < m_rowButtons.size(); ++i)
        m_rowButtons[i]->setHighlighted(i == m_highlight);
    if (!reveal)
        return;
    // The keys bring the row to the middle of the list, as far as the list scrolls.
    const QWidget* row = m_rowButtons[m_highlight];
    // A row 40 high at y 200 has its middle at 220; in a viewport 300 high the bar goes to 70. The
    // scroll bar holds values beyond its range to the nearest end.
    const int middle = row->mapTo(m_list, QPoint(0, row->height() / 2)).y();
    m_scroll->verticalScrollBar()->setValue(middle - m_scroll->viewport()->height() / 2);
}

void GlobalSearchPalette::moveHighlight(int step) { setHighlight(m_highlight + step, true); }

void GlobalSearchPalette::activate(int index)
{
    // Enter with no rows arrives as index 0 and does nothing, so the palette stays open.
    if (index < 0 || index >= m_rowButtons.size())
        return;
    const PaletteRow row = m_rowButtons[index]->row();
    // The palette is hidden before the chat or page opens. Its deletion waits for the event loop,
    // so this method can go on after dismiss.
    dismiss();
    if (row.support)
        readProvider(supportChatOpenerProvider).openWithDraft(std::nullopt);
    else
        readProvider(appRouterProvider).go(row.route);
}

void GlobalSearchPalette::askSupport()
{
    const QString draft = trimmedQuery();
    dismiss();
    readProvider(supportChatOpenerProvider).openWithDraft(draft);
}

void GlobalSearchPalette::dismiss()
{
    // hide makes a second call return here, so closed is emitted once.
    if (!isVisible())
        return;
    m_debounce.cancel();
    hide();
    Q_EMIT closed();
    deleteLater();
}

bool GlobalSearchPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    if (watched != m_field || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Down:
        moveHighlight(1);
        return true;
    case Qt::Key_Up:
        moveHighlight(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activate(m_highlight);
        return true;
    case Qt::Key_Escape:
        dismiss();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Modal over the shell: Tab goes round the palette's own controls.
bool GlobalSearchPalette::focusNextPrevChild(bool next)
{
    return moveTabWithin(this, next) || QWidget::focusNextPrevChild(next);
}

void GlobalSearchPalette::place()
{
    const QWidget* window = parentWidget();
    setGeometry(window->rect());
    // A window 600 high puts the card at 16 with at most 432 of height; one 800 high puts it at 72
    // with at most 576. The width leaves at least 16 on each side.
    const int top = window->height() < 640 ? 16 : 72;
    const int width = std::min(cardWidth, window->width() - 32);
    const int maxHeight = int(window->height() * 0.72);
    // Hidden, not invisible: placed before it is first shown, the palette's own parts are not visible yet.
    const int height = !m_scroll->isHidden() ? maxHeight : std::min(maxHeight, m_card->sizeHint().height());
    m_card->setGeometry((window->width() - width) / 2, top, width, height);
}

void GlobalSearchPalette::mousePressEvent(QMouseEvent* event)
{
    // Presses that the card's labels leave unhandled also reach the palette, so those inside the
    // card have to be ruled out first.
    if (!m_card->geometry().contains(event->position().toPoint()))
        dismiss();
}

void GlobalSearchPalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, int(255 * 0.35)));
}

} // namespace oravela

#include "moc_global_search_palette.cpp"
