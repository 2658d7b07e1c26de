/*
 * Edits one branch in place through `m_inputs.branch`, which is used without a null check. The
 * coloured band is built once, while the body below it is replaced by redraw() whenever a choice
 * may change which controls are needed. Handlers write to the branch first and then redraw,
 * because the new body is filled from the branch alone. Typing in a text area only writes, so the
 * area and its cursor survive each keystroke.
 */
#include "features/concierge/widgets/concierge_branch_editor.h"

#include "core/theme/app_colors.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_field.h"
#include "features/concierge/concierge_variable_button.h"
#include "features/concierge/widgets/concierge_task_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Tones other than success and danger share the muted ink colour.
QColor toneColor(BadgeTone tone)
{
    if (tone == BadgeTone::success)
        return appColors().success;
    if (tone == BadgeTone::danger)
        return appColors().danger;
    return appColors().inkMuted;
}

// Writes the alpha as a fraction of one: black at 0.12 gives about "rgba(0,0,0,0.12)". The frame's
// border and the band use the same tone at two strengths.
QString rgba(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

QPlainTextEdit* shortArea(const QString& text, const char* name, bool readOnly, QWidget* parent)
{
    auto* area = new QPlainTextEdit(text, parent);
    area->setObjectName(QString::fromLatin1(name));
    // Tab moves on to the next control instead of typing a tab character.
    area->setTabChangesFocus(true);
    // Room for two lines plus 18 pixels for the surroundings: a line spacing of 16 gives a limit
    // of 50.
    area->setMaximumHeight(area->fontMetrics().lineSpacing() * 2 + 18);
    area->setEnabled(!readOnly);
    return area;
}

} // namespace

ConciergeBranchEditor::ConciergeBranchEditor(ConciergeBranchEditorInputs inputs, QWidget* parent)
    : QFrame(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("conciergeBranchEditor"));
    const QColor color = toneColor(m_inputs.tone);
    // The selectors name the two frames by object name, so the border and background do not spread
    // to the controls inside. Renaming either frame means changing this text too.
    setStyleSheet(QStringLiteral("QFrame#conciergeBranchEditor { border: 1px solid %1; border-radius: 8px; }"
                                 "QFrame#conciergeBranchBand { background: %2; border: none; }")
                      .arg(rgba(color, 0.45), rgba(color, 0.12)));
    auto* column = new QVBoxLayout(this);
    // The one-pixel margins keep the band from painting over the frame's border.
    column->setContentsMargins(1, 1, 1, 8);
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("conciergeBranchBand"));
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(10, 6, 10, 6);
    auto* icon = new QLabel(band);
    icon->setObjectName(QStringLiteral("conciergeBranchIcon"));
    icon->setProperty("iconName", m_inputs.iconName);
    icon->setPixmap(iconPixmap(m_inputs.iconName, color, 18));
    bandRow->addWidget(icon);
    auto* title = new QLabel(m_inputs.title, band);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color.name()));
    bandRow->addWidget(title, 1);
    column->addWidget(band);
    redraw();
}

void ConciergeBranchEditor::redraw()
{
    // Read before the new body replaces `m_body`, since focusedControl() searches the body that is
    // still current.
    const QString focused = focusedControl();
    QWidget* old = m_body;
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(10, 4, 10, 0);
    if (m_inputs.offersReply)
        addReply(column, m_body);
    auto* notify = new AppSwitchRow(QStringLiteral("Notificar a equipe (criar tarefa)"), {}, m_body);
    notify->toggle()->setObjectName(QStringLiteral("conciergeBranchNotify"));
    notify->toggle()->setChecked(m_inputs.branch->notify);
    notify->toggle()->setEnabled(!m_inputs.readOnly);
    connect(notify->toggle(), &AppSwitch::clicked, this, [this](bool on) {
        // With the switch off the task fields disappear, but their message and assignee stay in
        // the branch and return when it is switched on again.
        m_inputs.branch->notify = on;
        redraw();
    });
    column->addWidget(notify);
    if (m_inputs.branch->notify)
        addTask(column, m_body);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body);
    // Shown explicitly so that the new body is visible before the old one is hidden and the focus
    // is moved.
    m_body->show();
    // The old body may be the sender of the change being handled. Hiding it would send the keyboard on to the
    // next editor, so the control it was on is found again by its name in the new body.
    if (old) {
        old->hide();
        old->deleteLater();
    }
    // The name may no longer exist, for instance when the new choice removed that field; the focus
    // is then left alone. The empty check matters because a search without a name would match any
    // child.
    if (QWidget* again = focused.isEmpty() ? nullptr : m_body->findChild<QWidget*>(focused))
        again->setFocus(Qt::OtherFocusReason);
}

// Climbs from the window's focus widget to the nearest named widget inside the body, so focus on
// an unnamed inner part of a field counts as focus on that field. Gives an empty name when the
// focus is elsewhere or no body exists yet.
QString ConciergeBranchEditor::focusedControl() const
{
    for (QWidget* widget = window()->focusWidget(); m_body && widget && widget != m_body;
         widget = widget->parentWidget()) {
        if (!m_body->isAncestorOf(widget))
            return {};
        if (!widget->objectName().isEmpty())
            return widget->objectName();
    }
    return {};
}

void ConciergeBranchEditor::addReply(QVBoxLayout* column, QWidget* body)
{
    auto* reply = new AppSelectField(QStringLiteral("Responder"), body);
    reply->setObjectName(QStringLiteral("conciergeBranchReply"));
    reply->setOptions({ { QStringLiteral("none"), QStringLiteral("Não responder") },
        { QStringLiteral("auto"), QStringLiteral("Automático (IA redige)") },
        { QStringLiteral("manual"), QStringLiteral("Manual (texto fixo)") } });
    reply->setValue(m_inputs.branch->replyMode);
    reply->setEnabled(!m_inputs.readOnly);
    connect(reply, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // A cleared selection is stored as "none", so the branch keeps a definite mode.
        m_inputs.branch->replyMode = value.isNull() ? QStringLiteral("none") : value.toString();
        redraw();
    });
    column->addWidget(reply);
    const QString mode = m_inputs.branch->replyMode;
    if (mode == u"none")
        return;
    // Both remaining modes edit the same `replyText`. Going from "auto" to "manual" keeps the
    // typed words and only changes their heading from guidance to the reply itself.
    auto* text = shortArea(m_inputs.branch->replyText, "conciergeBranchReplyText", m_inputs.readOnly, body);
    connect(
        text, &QPlainTextEdit::textChanged, this, [this, text] { m_inputs.branch->replyText = text->toPlainText(); });
    column->addWidget(new AppFieldFrame(
        mode == u"auto" ? QStringLiteral("Orientação para a IA") : QStringLiteral("Texto da resposta"), text, body));
    // Variables are offered only for the fixed text, and only when it can be edited.
    if (mode == u"manual" && !m_inputs.readOnly)
        column->addWidget(new ConciergeVariableButton(text, {}, body), 0, Qt::AlignRight);
}

void ConciergeBranchEditor::addTask(QVBoxLayout* column, QWidget* body)
{
    auto* text = shortArea(m_inputs.branch->taskMessage, "conciergeBranchTask", m_inputs.readOnly, body);
    connect(
        text, &QPlainTextEdit::textChanged, this, [this, text] { m_inputs.branch->taskMessage = text->toPlainText(); });
    column->addWidget(new AppFieldFrame(QStringLiteral("Descrição da tarefa"), text, body));
    auto* assignee
        = makeConciergeAssigneeSelect(m_inputs.members, m_inputs.branch->taskAssigneeId, m_inputs.readOnly, body);
    connect(assignee, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // A cleared selection becomes an empty optional, which keeps "nobody chosen" distinct from
        // an id that is an empty text.
        m_inputs.branch->taskAssigneeId = value.isNull() ? std::nullopt : std::optional(value.toString());
        redraw();
    });
    column->addWidget(assignee);
}

} // namespace oravela
