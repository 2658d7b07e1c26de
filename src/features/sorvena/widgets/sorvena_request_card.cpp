/*
 * Turns one request object into a fixed card: build() adds the parts from top to bottom, and the
 * wording, badges and list of buttons come from the request view functions. A click goes through
 * press(), which either handles it inside the card or emits a signal for the owner. The request is
 * never replaced after construction, so a changed status needs a new card; only the busy state can
 * change in place.
 */
#include "features/sorvena/widgets/sorvena_request_card.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/utils/openable_link.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/own_text_color.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/sorvena/models/sorvena_request_view.h"
#include "features/sorvena/widgets/sorvena_records_dialog.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace oravela {

namespace {

// The object name joins a fixed prefix and the action key, so "accept" gives
// "sorvenaAction_accept". Icons are white on a filled button and in the accent colour on the other
// two looks.
QPushButton* sorvenaCardButton(const SorvenaCardAction& action, QWidget* parent)
{
    QPushButton* button = action.look == SorvenaButtonLook::filled ? makeFilledButton(action.label, parent)
        : action.look == SorvenaButtonLook::tonal                  ? makeTonalButton(action.label, parent)
                                                                   : makeTextButton(action.label, parent);
    button->setObjectName(QStringLiteral("sorvenaAction_") + action.action);
    if (!action.icon.isEmpty())
        button->setIcon(themedIcon(
            action.icon, action.look == SorvenaButtonLook::filled ? QColor(Qt::white) : currentAccent().primary));
    return button;
}

} // namespace

SorvenaRequestCard::SorvenaRequestCard(QJsonObject request, bool busy, QWidget* parent)
    : QWidget(parent)
    , m_request(std::move(request))
{
    setObjectName(QStringLiteral("sorvenaRequestCard"));
    // build() must run before setBusy(), because it fills m_offWhileBusy. The other way round the
    // loop would find an empty list, and a card created busy would show enabled buttons.
    build();
    setBusy(busy);
}

// Touches only the buttons whose action asked for it; the others stay usable during a running
// action. The stored pointers hold for the card's lifetime because the buttons are its descendants
// and are not rebuilt.
void SorvenaRequestCard::setBusy(bool busy)
{
    for (QPushButton* button : m_offWhileBusy)
        button->setEnabled(!busy);
}

// Meant to run once: it adds a layout to the card and appends to m_offWhileBusy, and nothing
// clears either. The add methods find the parent for their widgets through column->parentWidget(),
// which works because the column is already set on content.
void SorvenaRequestCard::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(this);
    card->setPadding(QMargins(16, 16, 16, 16));
    outer->addWidget(card);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    addTitleRow(column);
    addLine(column, sorvenaMoneyLine(m_request), "subtitle", true);
    for (const QString& line : sorvenaDetailLines(m_request))
        addLine(column, line, nullptr);
    addSections(column);
    addExams(column);
    addLine(column, sorvenaSharedRecordsLine(m_request), "caption");
    addLine(column, sorvenaSettlementLine(m_request), "caption", true);
    addLine(column, readText(m_request, u"notes"), "muted");
    addLine(column, sorvenaContactLine(m_request), "caption");
    addLine(column, sorvenaRatingsLine(m_request), "caption");
    addActions(column);
    card->setContent(content);
}

void SorvenaRequestCard::addTitleRow(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel* title = makeWrappedLabel(readText(m_request, u"title"), nullptr, "title");
    title->setObjectName(QStringLiteral("sorvenaCardTitle"));
    row->addWidget(title, 1);
    const SorvenaBadge kind = sorvenaKindBadge(m_request);
    row->addWidget(new StatusBadge(kind.label, kind.tone));
    const SorvenaBadge status = sorvenaStatusBadge(m_request);
    row->addWidget(new StatusBadge(status.label, status.tone));
    column->addLayout(row);
}

// Blank text adds nothing, which lets build() pass every optional line without checking it first.
// A null role asks for a label without a named role, and primary adds the accent colour and a
// heavier weight.
void SorvenaRequestCard::addLine(QVBoxLayout* column, const QString& text, const char* role, bool primary)
{
    if (text.trimmed().isEmpty())
        return;
    QLabel* label = makeWrappedLabel(text, column->parentWidget(), role);
    if (primary) {
        setOwnTextColor(label, currentAccent().primary);
        // Starting from the label's own font changes the weight alone and keeps its family and
        // size.
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    column->addWidget(label);
}

void SorvenaRequestCard::addSections(QVBoxLayout* column)
{
    const std::pair<QStringView, QString> sections[]
        = { { u"indication", QStringLiteral("Indicação") }, { u"prescription", QStringLiteral("Prescrição") } };
    for (const auto& [key, heading] : sections) {
        const QString text = readText(m_request, key);
        // The check comes before the heading is added, since addLine() would drop the blank text
        // but leave its heading standing alone.
        if (text.trimmed().isEmpty())
            continue;
        addLine(column, heading, "caption");
        addLine(column, text, nullptr);
    }
}

void SorvenaRequestCard::addExams(QVBoxLayout* column)
{
    const QJsonArray exams = m_request.value(u"shared_attachments").toArray();
    // A missing or non-array value also reads as an empty array, so those requests show the
    // summary line instead of chips.
    if (exams.isEmpty()) {
        addLine(column, sorvenaSharedExamsLine(m_request), "caption");
        return;
    }
    auto* box = new QWidget(column->parentWidget());
    auto* flow = new FlowLayout(box, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QJsonValue& value : exams) {
        const QJsonObject exam = value.toObject();
        const QString id = jsonIdAsString(exam.value(u"id")).value_or(QString());
        auto* chip = new AppActionChip(readText(exam, u"file_name", QStringLiteral("Exame")), AppIconKind::description,
            currentAccent().primary, box);
        // The id is copied into the lambda because the loop's variables are gone by the time of a
        // click. An exam without a readable id emits an empty string.
        connect(chip, &AppActionChip::clicked, this, [this, id] { Q_EMIT openExamRequested(id); });
        flow->addWidget(chip);
    }
    column->addWidget(box);
}

void SorvenaRequestCard::addActions(QVBoxLayout* column)
{
    const QList<SorvenaCardAction> actions = sorvenaCardActions(m_request);
    if (actions.isEmpty())
        return;
    auto* box = new QWidget(column->parentWidget());
    auto* flow = new FlowLayout(box, 8, 8);
    flow->setContentsMargins(0, 6, 0, 0);
    for (const SorvenaCardAction& action : actions) {
        QPushButton* button = sorvenaCardButton(action, box);
        // The key is copied too, as the list of actions ends with this method.
        connect(button, &QPushButton::clicked, this, [this, key = action.action] { press(key); });
        if (action.offWhileBusy)
            m_offWhileBusy.append(button);
        flow->addWidget(button);
    }
    column->addWidget(box);
}

// Three keys are handled by name: two stay in the card and "open_patient" has its own signal with
// the patient's id. Any other key goes out unchanged through actionRequested, so a new action
// added to sorvenaCardActions() reaches the card's owner unless it gets a branch here.
void SorvenaRequestCard::press(const QString& action)
{
    if (action == u"rating_link")
        sendRatingLink();
    else if (action == u"records")
        showSorvenaRecordsDialog(this, m_request.value(u"shared_records").toArray());
    else if (action == u"open_patient")
        Q_EMIT openPatientRequested(jsonIdAsString(m_request.value(u"patient_id")).value_or(QString()));
    else
        Q_EMIT actionRequested(action);
}

void SorvenaRequestCard::sendRatingLink()
{
    const QString url = readText(m_request, u"patient_rating_url").trimmed();
    // Only an address the program would open itself goes to the patient.
    if (!openableLink(url)) {
        AppNotice::error(this, QStringLiteral("O link de avaliação recebido não é seguro."));
        return;
    }
    // An empty result means no WhatsApp link could be made from the patient's data; the rating
    // address is then copied for the user to send by hand.
    const QString whatsApp = sorvenaRatingWhatsAppLink(m_request.value(u"patient").toObject(), url);
    if (!whatsApp.isEmpty()) {
        openLinkOrNotice(this, whatsApp, QStringLiteral("Não foi possível abrir o WhatsApp."));
        return;
    }
    // The notice depends on the copy's result, so it does not announce a link that never reached
    // the clipboard.
    if (copyToClipboard(url, this))
        AppNotice::info(this, QStringLiteral("Link de avaliação copiado."));
}

} // namespace oravela

#include "moc_sorvena_request_card.cpp"
