/*
 * Builds its whole content once, in the constructor: a counting sentence and one line per row, or
 * just an empty state when there are no rows. The wording and phone of a line come from the
 * reschedule_rows helpers, and its button hands the row and its message to the stored callback. No
 * list is kept as a member, so showing other rows takes a new view.
 */
#include "features/reminders/widgets/reschedule_list_view.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/empty_state.h"
#include "features/reminders/models/reschedule_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

RescheduleListView::RescheduleListView(const QList<QJsonObject>& rows, CallAction call, QWidget* parent)
    : QWidget(parent)
    , m_call(std::move(call))
{
    setObjectName(QStringLiteral("rescheduleList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (rows.isEmpty()) {
        auto* empty = new EmptyState(QStringLiteral("Ninguém para remarcar no período"),
            QStringLiteral("Quem faltou ou cancelou já tem consulta marcada depois."), PageStateIconKind::inbox, this);
        empty->setIconName(QStringLiteral("event_available"));
        column->addWidget(empty);
        // Leaving here keeps the sentence out, which would otherwise read "0 pacientes faltaram ou
        // cancelaram".
        return;
    }
    const qsizetype n = rows.size();
    // Noun and verbs both change with the number, so the whole phrase is swapped: 1 gives "1
    // paciente faltou ou cancelou e não tem", 3 gives "3 pacientes faltaram ou cancelaram e não
    // têm".
    auto* sentence = new QLabel(QStringLiteral("%1 %2 consulta marcada depois.")
                                    .arg(n)
                                    .arg(n == 1 ? QStringLiteral("paciente faltou ou cancelou e não tem")
                                                : QStringLiteral("pacientes faltaram ou cancelaram e não têm")),
        this);
    sentence->setTextFormat(Qt::PlainText);
    // Small body type in the muted colour.
    sentence->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(sentence);
    for (const QJsonObject& row : rows)
        column->addWidget(rowOf(row));
}

QWidget* RescheduleListView::rowOf(const QJsonObject& row)
{
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* name = new ElidedLabel(row.value(u"patient_name").toString(QStringLiteral("Paciente")), line);
    name->setProperty("textRole", QStringLiteral("subtitle"));
    text->addWidget(name);
    const QString phone = reschedulePhone(row);
    // An empty std::function tests false, so a caller that passes no action gets lines without the
    // button.
    const bool callable = m_call && !phone.isEmpty();
    QString subtitle = rescheduleSubtitle(row);
    // The number is written out only when there is one and no button to use it; a row without a
    // phone gets neither.
    if (!callable && !phone.isEmpty())
        subtitle += QStringLiteral(" · ") + AppMasks::formatPhone(phone);
    auto* details = new ElidedLabel(subtitle, line);
    details->setMaxLines(2);
    // The elided label draws itself, so the sentence's small muted type is set on it directly.
    details->setObjectName(QStringLiteral("rescheduleDetails"));
    details->setColor(appColors().inkMuted);
    QFont small = details->font();
    small.setPixelSize(12);
    details->setFont(small);
    text->addWidget(details);
    layout->addLayout(text, 1);
    if (callable) {
        auto* call = makeTextButton(QStringLiteral("Chamar"), line);
        call->setObjectName(QStringLiteral("rescheduleCall"));
        // The program's WhatsApp mark: the chat glyph in the messenger's green.
        call->setIcon(themedIcon(u"chat", QColor(0x25, 0xD3, 0x66)));
        // The row is captured by copy because the reference ends with the constructor's call. The
        // message is prepared at the click, not while the list is built.
        connect(call, &QPushButton::clicked, this, [this, row] { m_call(row, rescheduleMessage(row)); });
        layout->addWidget(call);
    }
    return line;
}

} // namespace oravela
