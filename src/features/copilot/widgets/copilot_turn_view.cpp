/*
 * Builds one conversation entry in the constructor, either as a failure row or as a bubble with
 * its extras stacked below. The turn is only read while building and no copy is kept. Afterwards
 * the three button pointers are the only state, and each stays null unless its part was built.
 * Clicks leave as signals: the retry as retryRequested, the authorisation box as answered with a
 * fixed text. setControls works on either kind of entry because it tests those pointers first.
 */
#include "features/copilot/widgets/copilot_turn_view.h"

#include "core/rich_text/markdown_to_html.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/copilot/models/copilot_labels.h"
#include "features/copilot/widgets/copilot_report_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Upper limit in pixels shared by the bubbles and the authorisation box; a short user message gets
// less.
constexpr int turnBubbleWidth = 640;
const QColor turnUserFill(0xEE, 0xF2, 0xF0);
const QColor turnPendingFill(0xFA, 0xF3, 0xE8);
const QColor turnPendingBorder(0xE3, 0xC2, 0x93);
const QColor turnGold(0xA0, 0x75, 0x39);
const QColor turnDanger(0xC4, 0x5C, 0x4C);
const QColor turnSuccess(0x5A, 0x8B, 0x6C);

// Keeps "no text" apart from "empty text": an absent key, a null or a number gives nullopt, while
// a stored "" comes back as an empty string.
std::optional<QString> turnText(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

QLabel* turnIconLabel(QStringView name, const QColor& color, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(iconPixmap(name, color, size));
    // Keeps the icon level with the first line when the text beside it wraps onto several.
    icon->setAlignment(Qt::AlignTop);
    return icon;
}

QWidget* actionLine(const QJsonObject& action, QWidget* parent)
{
    // Only a JSON true counts as success. A missing "ok", the text "true" or the number 1 gives
    // the error icon and the phrase for a failure.
    const bool ok = action.value(u"ok").toBool(false) && action.value(u"ok").isBool();
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("copilotActionLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(turnIconLabel(ok ? u"check_circle" : u"error_outline", ok ? turnSuccess : turnDanger, 16, line));
    const QString phrase = copilotOperationPhrase(turnText(action, u"operacao"), turnText(action, u"tipo"), ok);
    row->addWidget(makeWrappedLabel(phrase, line, "caption"), 1);
    return line;
}

} // namespace

CopilotTurnView::CopilotTurnView(const CopilotTurn& turn, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("copilotTurn"));
    // Exactly one builder may run: each installs its own layout on this widget, and a QWidget
    // accepts only one.
    if (turn.role == CopilotTurn::Role::failure)
        buildFailure(turn);
    else
        buildBubble(turn);
}

void CopilotTurnView::buildFailure(const CopilotTurn& turn)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(turnIconLabel(u"cloud_off", turnDanger, 18, this));
    QLabel* message = makeWrappedLabel(turn.failureMessage, this);
    message->setObjectName(QStringLiteral("copilotFailureMessage"));
    message->setStyleSheet(QStringLiteral("color: %1;").arg(turnDanger.name()));
    row->addWidget(message, 1);
    m_retry = makeTextButton(QStringLiteral("Tentar novamente"), this);
    // Forwarded signal to signal; nothing is resent here, so the entry stays as it is until its
    // owner reacts.
    connect(m_retry, &QPushButton::clicked, this, &CopilotTurnView::retryRequested);
    row->addWidget(m_retry);
}

void CopilotTurnView::buildBubble(const CopilotTurn& turn)
{
    const bool mine = turn.role == CopilotTurn::Role::user;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);
    auto* bubble = new QFrame(this);
    // The object name doubles as the selector of the style sheet below, which keeps the fill and
    // the rounded corners on this frame and off the labels inside it. Renaming it elsewhere would
    // lose the style.
    bubble->setObjectName(mine ? QStringLiteral("copilotUserBubble") : QStringLiteral("copilotAssistantBubble"));
    const QColor fill = mine ? turnUserFill : appColors().sage50;
    bubble->setStyleSheet(
        QStringLiteral("#%1 { background: %2; border-radius: 8px; }").arg(bubble->objectName(), fill.name()));
    bubble->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* inside = new QVBoxLayout(bubble);
    inside->setContentsMargins(12, 8, 12, 8);
    int widest = turnBubbleWidth;
    if (mine) {
        QLabel* text = makeWrappedLabel(turn.text, bubble);
        inside->addWidget(text);
        // A short message keeps a short bubble; a long one wraps at the bubble's limit.
        int longest = 0;
        // Each line is measured on its own, since the longest one decides the width: lines of 80,
        // 200 and 120 pixels give 200. An empty text leaves 0.
        for (const QString& line : turn.text.split(u'\n'))
            longest = std::max(longest, text->fontMetrics().horizontalAdvance(line));
        // 24 is the layout's left and right margins of 12 each, and 2 pixels are spare so that the
        // longest line fits. A 200-pixel line gives 226; a 700-pixel line is held at 640 and
        // wraps.
        widest = std::min(turnBubbleWidth, longest + 24 + 2);
    } else {
        // The kit's preview takes the reply through the sanitiser: no raw HTML, links inert.
        auto* reply = new RichContentPreview(MarkdownToHtml::render(turn.text), QJsonValue(), std::nullopt, bubble);
        reply->setObjectName(QStringLiteral("copilotReply"));
        inside->addWidget(reply);
    }
    bubble->setMaximumWidth(widest);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    if (mine)
        line->addStretch(1);
    // With a stretch of 100 against 1 the bubble takes nearly all the width until it reaches its
    // maximum. The spacer then absorbs the rest, which pushes the user's bubble to the right and
    // the reply to the left.
    line->addWidget(bubble, 100);
    if (!mine)
        line->addStretch(1);
    column->addLayout(line);
    if (!turn.attachmentNames.isEmpty()) {
        QLabel* names = makeWrappedLabel(
            QStringLiteral("Anexo: ") + turn.attachmentNames.join(QStringLiteral(", ")), this, "caption");
        names->setObjectName(QStringLiteral("copilotAttachmentNames"));
        column->addWidget(names, 0, mine ? Qt::AlignRight : Qt::AlignLeft);
    }
    for (const QJsonObject& report : turn.reports)
        column->addWidget(new CopilotReportCard(report, this));
    for (const QJsonObject& action : turn.actions)
        column->addWidget(actionLine(action, this));
    // Without a pending operation the box is never built, so m_authorise and m_cancel stay null.
    if (turn.pending)
        column->addWidget(buildPendingBox(*turn.pending));
}

// Returns the box as a child of this view but in no layout yet; the caller has to add it. As a
// side effect it sets m_authorise and m_cancel, which setControls uses from then on.
QWidget* CopilotTurnView::buildPendingBox(const QJsonObject& pending)
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("copilotPendingBox"));
    box->setMaximumWidth(turnBubbleWidth);
    box->setStyleSheet(
        QStringLiteral("#copilotPendingBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(turnPendingFill.name(), turnPendingBorder.name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(turnIconLabel(u"lock", turnGold, 20, box));
    auto* column = new QVBoxLayout;
    QLabel* title = makeWrappedLabel(QString::fromUtf8("Precisa da sua autorização"), box, "subtitle");
    column->addWidget(title);
    // No outcome is passed here, unlike in actionLine, because the operation has not run yet.
    const QString phrase = copilotOperationPhrase(turnText(pending, u"operacao"), turnText(pending, u"tipo"));
    QLabel* what = makeWrappedLabel(QString::fromUtf8("Alteração a executar: ") + phrase + u'.', box);
    what->setObjectName(QStringLiteral("copilotPendingOperation"));
    column->addWidget(what);
    auto* buttons = new QHBoxLayout;
    m_authorise = makeFilledButton(QStringLiteral("Autorizar"), box);
    m_cancel = makeOutlinedButton(QStringLiteral("Cancelar"), box);
    // Both buttons use the same signal, so a listener can tell approval from refusal only by the
    // text. Changing either wording changes the answer that is given.
    connect(m_authorise, &QPushButton::clicked, this, [this] { Q_EMIT answered(QStringLiteral("sim, pode")); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Q_EMIT answered(QString::fromUtf8("não")); });
    buttons->addWidget(m_authorise);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    column->addLayout(buttons);
    row->addLayout(column, 1);
    return box;
}

// The buttons start enabled, so this has to be called after building and again whenever one of the
// three conditions changes.
void CopilotTurnView::setControls(bool sending, bool latest, bool canRetry)
{
    for (QPushButton* button : { m_authorise, m_cancel }) {
        // Both conditions must hold: the latest box is blocked during a send, and an older box
        // stays blocked afterwards too.
        if (button)
            button->setEnabled(!sending && latest);
    }
    if (m_retry) {
        // A retry that is not allowed disappears, while one that only has to wait for a send stays
        // visible but disabled.
        m_retry->setVisible(canRetry);
        m_retry->setEnabled(!sending);
    }
}

} // namespace oravela

#include "moc_copilot_turn_view.cpp"
