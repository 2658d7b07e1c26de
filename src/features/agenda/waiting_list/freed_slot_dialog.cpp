/*
 * Builds the dialog that lists waiting patients for a freed slot and reports which request the
 * user picked. The constructor lays out a title, a message, one row per shown candidate and a
 * button that declines. A row's button closes the dialog with that row's request map, which the
 * coroutine at the end unpacks for its caller. Patient names and subtitles are cut to a fixed text
 * width before they reach their labels.
 */
#include "features/agenda/waiting_list/freed_slot_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/agenda/waiting_list/waitlist_rules.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Sets the dialog's requested width and also feeds the text width in buildRow, so changing it
// moves both.
constexpr int freedSlotDialogWidth = 420;
constexpr int freedSlotSubtitleLines = 2;

// Cuts `text` to the lines a label of `width` shows, the last one ending in an ellipsis.
QString freedSlotElidedLines(const QString& text, const QFontMetrics& metrics, int width, int lines)
{
    QString rest = text;
    QStringList kept;
    // This loop fills all lines but the last; the remainder is left for the elided line below, so
    // two lines mean one pass at most.
    while (!rest.isEmpty() && kept.size() < lines - 1) {
        int cut = int(rest.size());
        // Steps back one space at a time until the start of the text fits. If 8 equally wide
        // characters fit, "aaa bbb ccc" goes from cut 11 to 7, keeping "aaa bbb" and leaving
        // "ccc".
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width)
            cut = int(rest.lastIndexOf(u' ', cut - 1));
        // With no space left to cut at, lastIndexOf gives -1: the first word alone is too wide, so
        // the whole rest goes to the elided line and fewer lines are used.
        if (cut <= 0)
            break;
        kept.append(rest.left(cut));
        rest = rest.mid(cut).trimmed();
    }
    // elidedText returns a text that fits unchanged, so the ellipsis appears only when something
    // is cut.
    if (!rest.isEmpty())
        kept.append(metrics.elidedText(rest, Qt::ElideRight, width));
    return kept.join(u'\n');
}

} // namespace

FreedSlotDialog::FreedSlotDialog(QWidget* context, const QString& slotText, const JsonList& candidates)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("freedSlotDialog"));
    setWindowTitle(QString::fromUtf8("Horário livre"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, freedSlotDialogWidth)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QString::fromUtf8("Horário livre"), this));
    // The message gets the full number of candidates, while the rows below stop at
    // waitlistShownCandidates, so the count can exceed the rows on screen.
    auto* message = new QLabel(freedSlotMessage(slotText, int(candidates.size())), this);
    message->setObjectName(QStringLiteral("freedSlotMessage"));
    message->setWordWrap(true);
    column->addWidget(message);
    for (int i = 0; i < std::min<int>(waitlistShownCandidates, int(candidates.size())); ++i)
        column->addWidget(buildRow(candidates[i], this));
    QPushButton* later = makeTextButton(QString::fromUtf8("Agora não"));
    connect(later, &QPushButton::clicked, this, [this] { forceReject(); });
    column->addWidget(new DialogActions({ later }));
}

QWidget* FreedSlotDialog::buildRow(const QJsonObject& request, QWidget* parent)
{
    auto* row = new QFrame(parent);
    row->setObjectName(QStringLiteral("freedSlotCandidate"));
    // The object name selector keeps the border on the row itself; QLabel is a QFrame too, and a
    // plain QFrame rule would also outline the texts.
    row->setStyleSheet(QStringLiteral("#freedSlotCandidate { border: 1px solid %1; border-radius: 8px; }")
                           .arg(appColors().border.name()));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 8, 8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // 420 - 48 - 140 leaves 232 pixels; the 48 matches the dialog's left and right margins of 24
    // each. Both texts are cut to this width, so changing the margins means adjusting it.
    const int textWidth = freedSlotDialogWidth - 48 - 140;
    auto* name = new QLabel(row);
    // Plain text shows characters such as "<" as they are, instead of letting the label detect
    // rich text.
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    name->setText(QFontMetrics(name->font()).elidedText(waitlistPatientName(request), Qt::ElideRight, textWidth));
    auto* subtitle = new QLabel(row);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setProperty("textRole", QStringLiteral("muted"));
    subtitle->setText(freedSlotElidedLines(
        waitlistRequestSubtitle(request), QFontMetrics(subtitle->font()), textWidth, freedSlotSubtitleLines));
    // The tooltip holds the uncut subtitle, since the label may have lost its end.
    subtitle->setToolTip(waitlistRequestSubtitle(request));
    texts->addWidget(name);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    QPushButton* book = makeOutlinedButton(QStringLiteral("Marcar aqui"), row);
    // The request is captured by value because the reference belongs to the caller's list, while
    // the click comes after this method has returned.
    connect(book, &QPushButton::clicked, this, [this, request] { closeWith(request); });
    line->addWidget(book);
    return row;
}

QCoro::Task<std::optional<QJsonObject>> showFreedSlotDialog(QWidget* context, QString slotText, JsonList candidates)
{
    auto task = runAppDialog(new FreedSlotDialog(context, slotText, candidates), FreedSlotDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(task);
    // A dialog closed without an answer gives nullopt, which callers can tell apart from a chosen
    // map.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toJsonObject();
}

} // namespace oravela

#include "moc_freed_slot_dialog.cpp"
