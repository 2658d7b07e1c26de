/*
 * Builds the bar where a message is written and keeps its buttons in step with the text and the
 * sending state. An edit runs fitEditor, then redraw, then textEdited; a change of sending state
 * runs redraw alone. Enter, caught in eventFilter, and the send button both pass canSend before
 * sendRequested goes out. The bar neither sends nor empties the field itself: whoever listens
 * calls setSending, clear and giveBack. A stacked layout holds the row and, while one is set, the
 * page's replacement bar.
 */
#include "core/widgets/conversation/conversation_composer.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTextBlock>

namespace oravela {

namespace {

// The round filled button at the composer's end (send, microphone).
class ComposerRoundButton final : public AppIconButton
{
public:
    ComposerRoundButton(AppIconKind kind, const QString& tooltip, const QColor& fill, QWidget* parent)
        : AppIconButton(kind, tooltip, parent, 20, 40)
        , m_fill(fill)
    {
    }

    // Without the icon only the disc is painted, which leaves its middle free for the spinner
    // lying on the send button.
    void setIconShown(bool shown)
    {
        m_iconShown = shown;
        update();
    }

protected:
    // Replaces the base button's drawing entirely, so the disabled look has to be made here too,
    // by a fainter fill. The disc stays 2 px inside the edge: 36 px across on a 40 px button.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? m_fill : withOpacity(m_fill, 0.45));
        painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        if (m_iconShown)
            painter.drawPixmap(iconRect(), appIconPixmap(iconKind(), Qt::white, iconRect().width()));
    }

private:
    QColor m_fill;
    bool m_iconShown = true;
};

} // namespace

// The order of the members in the class matters: m_options takes over the moved argument first and
// the later initialisers read from it, and m_row must exist before the widgets that take it as
// parent.
ConversationComposer::ConversationComposer(ConversationComposerOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_stack(new QStackedLayout(this))
    , m_row(new QWidget(this))
    , m_leading(new QHBoxLayout)
    , m_beforeField(new QHBoxLayout)
    , m_afterField(new QHBoxLayout)
    , m_attach(new AppIconButton(m_options.attachIcon, m_options.attachTooltip, m_row, 22, 40))
    , m_editor(new QPlainTextEdit(m_row))
    , m_send(new ComposerRoundButton(AppIconKind::send, QStringLiteral("Enviar"), m_options.accent, m_row))
    , m_mic(m_options.separateMicrophone
              ? new AppIconButton(AppIconKind::mic, QStringLiteral("Gravar áudio"), m_row, 22, 40)
              : new ComposerRoundButton(AppIconKind::mic, QStringLiteral("Gravar áudio"), m_options.accent, m_row))
    , m_spinner(new BusySpinner(20, Qt::white, m_row))
{
    setObjectName(QStringLiteral("conversationComposer"));
    // A QWidget subclass paints no stylesheet background without this attribute. The object name
    // in the selector keeps the background and border off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#conversationComposer { background: %1; border-top: 1px solid %2; }")
                      .arg(appColors().surface.name(), appColors().border.name()));
    m_stack->addWidget(m_row);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(8, 8, 8 + m_options.endRoom, 8);
    row->setSpacing(4);
    for (QHBoxLayout* slot : { m_leading, m_beforeField, m_afterField }) {
        slot->setContentsMargins(0, 0, 0, 0);
        slot->setSpacing(2);
    }
    row->addLayout(m_leading);
    m_attach->setObjectName(QStringLiteral("composerAttach"));
    m_attach->setVisible(m_options.attachments);
    row->addWidget(m_attach, 0, Qt::AlignBottom);
    // A separate microphone goes before the field; otherwise it is added last, beside the send
    // button, where redraw shows one of the two at a time.
    if (m_options.separateMicrophone)
        row->addWidget(m_mic, 0, Qt::AlignBottom);
    row->addLayout(m_beforeField);
    m_editor->setObjectName(QStringLiteral("composerEditor"));
    m_editor->setPlaceholderText(m_options.placeholder);
    m_editor->setTabChangesFocus(true);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setStyleSheet(m_options.outlinedField
            ? QStringLiteral("QPlainTextEdit#composerEditor { border: 1px solid %1; border-radius: 8px; "
                             "padding: 4px 10px; background: %2; }")
                  .arg(appColors().border.name(), appColors().surface.name())
            : QStringLiteral("QPlainTextEdit#composerEditor { border-radius: 18px; padding: 4px 10px; "
                             "background: %1; }")
                  .arg(blendColor(appColors().surface, appColors().ink, 0.06).name()));
    // Two filters, because key presses reach the editor while resizes of the text area reach its
    // viewport.
    m_editor->installEventFilter(this);
    m_editor->viewport()->installEventFilter(this);
    // The stretch gives the field the spare width; the bottom alignment keeps the buttons level
    // with the last line as the field grows.
    row->addWidget(m_editor, 1, Qt::AlignBottom);
    row->addLayout(m_afterField);
    if (m_options.separateMicrophone)
        row->addSpacing(8);
    row->addWidget(m_send, 0, Qt::AlignBottom);
    if (!m_options.separateMicrophone)
        row->addWidget(m_mic, 0, Qt::AlignBottom);
    m_send->setObjectName(QStringLiteral("composerSend"));
    m_mic->setObjectName(QStringLiteral("composerMic"));
    // The spinner moves with the send button as its child; 10 px in from each side centres its 20
    // px in a 40 px button.
    m_spinner->setParent(m_send);
    m_spinner->move(10, 10);
    connect(m_attach, &AppIconButton::clicked, this, [this] {
        if (!m_sending)
            Q_EMIT attachRequested();
    });
    // With a separate microphone the button stays enabled on a blank field, so this check is what
    // holds a blank message back.
    connect(m_send, &AppIconButton::clicked, this, [this] {
        if (canSend())
            Q_EMIT sendRequested();
    });
    connect(m_mic, &AppIconButton::clicked, this, &ConversationComposer::recordRequested);
    // Height and buttons are settled before listeners hear of the edit. Text put in by setText or
    // giveBack comes through here as well, so textEdited does not mean that someone typed.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        fitEditor();
        redraw();
        Q_EMIT textEdited(text());
    });
    // No textChanged has fired yet, so the starting height and button states are set by hand.
    fitEditor();
    redraw();
}

ConversationComposer::~ConversationComposer() = default;

QString ConversationComposer::text() const { return m_editor->toPlainText(); }

// setPlainText drops the undo history and leaves the caret at the start, hence the move to the
// end.
void ConversationComposer::setText(const QString& text)
{
    m_editor->setPlainText(text);
    m_editor->moveCursor(QTextCursor::End);
}

// With "Oi" refused and "Tudo bem?" typed since, the field holds "Oi", a line break and "Tudo
// bem?". If only blanks were typed since, they are dropped and "Oi" stands alone.
void ConversationComposer::giveBack(const QString& refused)
{
    const QString since = text();
    setText(since.trimmed().isEmpty() ? refused : refused + u'\n' + since);
}

void ConversationComposer::clear() { m_editor->clear(); }

void ConversationComposer::focusEditor()
{
    if (!m_replacement)
        m_editor->setFocus(Qt::OtherFocusReason);
}

bool ConversationComposer::canSend() const { return !m_sending && !text().trimmed().isEmpty(); }

QWidget* ConversationComposer::attachButton() const { return m_attach; }

// The editor is left enabled, so typing can go on during a send; giveBack counts on that.
void ConversationComposer::setSending(bool sending)
{
    if (sending == m_sending)
        return;
    m_sending = sending;
    redraw();
}

void ConversationComposer::addLeadingWidget(QWidget* widget)
{
    widget->setParent(m_row);
    m_leading->addWidget(widget, 0, Qt::AlignBottom);
}

void ConversationComposer::addBeforeFieldWidget(QWidget* widget)
{
    widget->setParent(m_row);
    m_beforeField->addWidget(widget, 0, Qt::AlignBottom);
}

void ConversationComposer::addAfterFieldWidget(QWidget* widget)
{
    widget->setParent(m_row);
    m_afterField->addWidget(widget, 0, Qt::AlignBottom);
}

// Replaces all four margins, the right one with its endRoom included, so a caller that still needs
// that room has to add it.
void ConversationComposer::setRowMargins(const QMargins& margins) { m_row->layout()->setContentsMargins(margins); }

// The new bar must not be the one already set, since that one is queued for deletion first.
// deleteLater waits for the event loop, so a bar's own signal handler can lead here and still
// finish.
void ConversationComposer::setReplacement(QWidget* bar)
{
    if (m_replacement) {
        m_stack->removeWidget(m_replacement);
        m_replacement->deleteLater();
    }
    m_replacement = bar;
    if (bar) {
        m_stack->addWidget(bar);
        m_stack->setCurrentWidget(bar);
    } else {
        m_stack->setCurrentWidget(m_row);
    }
}

// With the default options a blank field shows the microphone; "Oi" swaps in an enabled send
// button; a running send keeps that button, disabled and with the spinner. Without voice notes a
// blank field shows the send button disabled.
void ConversationComposer::redraw()
{
    const bool showSend
        = m_sending || !text().trimmed().isEmpty() || !m_options.voiceNotes || m_options.separateMicrophone;
    m_send->setVisible(showSend);
    m_send->setEnabled(m_options.separateMicrophone ? !m_sending : canSend());
    // The cast holds because the constructor makes m_send a ComposerRoundButton in both modes.
    static_cast<ComposerRoundButton*>(m_send)->setIconShown(!m_sending);
    m_spinner->setVisible(m_sending);
    // Both texts are written here, so the usual one returns when the send ends.
    if (!m_options.sendingTooltip.isEmpty())
        m_send->setToolTip(m_sending ? m_options.sendingTooltip : QStringLiteral("Enviar"));
    if (m_options.separateMicrophone) {
        m_mic->setVisible(m_options.voiceNotes);
        m_mic->setEnabled(!m_sending);
    } else {
        // showSend is false only with voice notes on, so turning them off hides this microphone
        // for good.
        m_mic->setVisible(!showSend);
    }
    m_attach->setEnabled(!m_sending);
}

// One to `maxLines` lines: the field grows with the text, then scrolls. A plain text document measures its
// height in lines, wrapped ones included.
void ConversationComposer::fitEditor()
{
    const int wrapped = int(m_editor->document()->size().height());
    // A paragraph takes at least one line, so the block count is a floor under the measured
    // height.
    int lines = std::max(wrapped, int(m_editor->document()->blockCount()));
    if (m_editor->document()->isEmpty())
        lines = std::max(lines, placeholderLines());
    // maxLines must be at least 1, as std::clamp needs ordered bounds. Seven lines with a limit of
    // 5 give 5.
    lines = std::clamp(lines, 1, m_options.maxLines);
    // The outline's two pixels come on top of the text's room.
    const int frame = m_options.outlinedField ? 20 : 18;
    // Three lines at a spacing of 17 px make 3 * 17 + 18 = 69 px, or 71 px when outlined.
    m_editor->setFixedHeight(lines * m_editor->fontMetrics().lineSpacing() + frame);
}

// The field draws its placeholder wrapped at its width: on a narrow row it takes more than one line.
int ConversationComposer::placeholderLines() const
{
    const QString placeholder = m_editor->placeholderText();
    const int margin = int(m_editor->document()->documentMargin());
    const int room = m_editor->viewport()->width() - 2 * margin;
    // Before the first layout the viewport may have no usable width; one line stands until its
    // resize event brings a new measurement.
    if (placeholder.isEmpty() || room <= 0)
        return 1;
    const QFontMetrics metrics = m_editor->fontMetrics();
    // The rectangle is tall enough that only the width forces breaks. At a spacing of 17 px, a
    // measured height of 36 px gives (36 + 8) / 17 = 2 lines.
    const QRect needed = metrics.boundingRect(QRect(0, 0, room, 10'000), Qt::AlignTop | Qt::TextWordWrap, placeholder);
    // Rounded to the nearest line: each laid-out line's height rounds up a pixel past the line spacing.
    return std::max(1, (needed.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
}

// A new width can change how many lines the placeholder takes without any textChanged, so an empty
// field is fitted again after a resize.
bool ConversationComposer::eventFilter(QObject* watched, QEvent* event)
{
    // After the field has laid out its viewport: a height set inside that layout would be overwritten by it.
    if (watched == m_editor->viewport() && event->type() == QEvent::Resize && m_editor->document()->isEmpty())
        QMetaObject::invokeMethod(
            this, [this] { fitEditor(); }, Qt::QueuedConnection);
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter is Key_Enter and goes on to the field; so do repeats and Shift+Enter.
        if (key->key() == Qt::Key_Return && !key->isAutoRepeat() && !(key->modifiers() & Qt::ShiftModifier)) {
            // Return is swallowed even when nothing can be sent, so on a blank field or during a
            // send it adds no line break.
            if (canSend())
                Q_EMIT sendRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_conversation_composer.cpp"
