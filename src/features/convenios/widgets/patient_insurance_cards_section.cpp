/*
 * Lists a patient's insurance cards as tiles and lets permitted users add, edit or delete them.
 * The list is read through load into m_state, and redraw rebuilds the body from that state, so
 * loading, failure, empty and filled all pass through one place. Edits go through the form dialog
 * and deletions through a confirmed write; when something may have changed, both read the cards
 * again and then call m_onChanged. Permission is read afresh on redraw and again when an action
 * starts, and a change in the signed-in user triggers a redraw.
 */
#include "features/convenios/widgets/patient_insurance_cards_section.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/loading_state.h"
#include "features/convenios/models/insurance_card_rules.h"
#include "features/convenios/widgets/insurance_card_form_dialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

} // namespace

PatientInsuranceCardsSection::PatientInsuranceCardsSection(
    QString patientId, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("patientInsuranceCards"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* title = new QHBoxLayout;
    auto* heading = makeWrappedLabel(QStringLiteral("Carteirinhas"), this, "subtitle");
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    title->addWidget(heading, 1);
    auto* create = new AppCreateButton(
        QStringLiteral("Adicionar carteirinha"), AppIconKind::add, AppCreateButtonStyle::tonal, true, this);
    create->setObjectName(QStringLiteral("insuranceCardAdd"));
    // Passing nullopt opens the form with no card to edit, while the edit button of a tile passes
    // its card.
    connect(create, &AppCreateButton::clicked, this, [this] { openForm(std::nullopt); });
    m_create = create;
    title->addWidget(create);
    layout->addLayout(title);
    // The tiles live in a body of their own, so redraw can empty m_column without touching the
    // title row and its add button.
    m_body = new QWidget(this);
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    layout->addWidget(m_body);
    layout->addStretch(1);
    // Permissions can change while the section is open; redrawing hides or shows the add, edit and
    // delete buttons without fetching the cards again.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PatientInsuranceCardsSection::redraw);
    // Comes last because load calls redraw, which uses m_create, m_body and m_column.
    load();
}

PatientInsuranceCardsSection::~PatientInsuranceCardsSection() = default;

bool PatientInsuranceCardsSection::mayUpdate() const
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("patients"), QStringLiteral("update"));
}

// Starts a read of the cards and draws twice: once right away for the loading state, and once more
// when the read ends. It is also the slot of the retry button.
void PatientInsuranceCardsSection::load()
{
    m_error.clear();
    loadInto(this, m_state, readProvider(patientRecordApiProvider).getPatientInsuranceCards(m_patientId),
        [this](std::exception_ptr error) {
            // The message is stored before redraw, because the failed branch there shows m_error.
            if (error)
                m_error = messageFromError(error, QStringLiteral("Não foi possível carregar as carteirinhas."));
            redraw();
        });
    redraw();
}

// Throws away whatever the body shows and builds it again from m_state. The branches are tried in
// order: failed, still loading with nothing to show, empty, then the tiles. The first three return
// early, so the body holds either one message or placeholder, or the tiles.
void PatientInsuranceCardsSection::redraw()
{
    const bool update = mayUpdate();
    m_create->setVisible(update);
    // takeAt hands over the layout item but does not delete its widget, so both are deleted here;
    // otherwise the old tiles would stay in m_body under the new ones.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A state without a value reads as an empty list, which is why the branches below must tell
    // loading and failed from truly empty.
    const JsonList cards = m_state.value().value_or(JsonList {});
    // Checked before the list is looked at, so a failed reload shows the error and the retry
    // button even if cards were read earlier.
    if (m_state.status() == LoadStatus::failed) {
        auto* line = new QWidget(m_body);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        auto* text = makeWrappedLabel(m_error, line, "muted");
        text->setObjectName(QStringLiteral("insuranceCardsError"));
        row->addWidget(text, 1);
        auto* retry = makeTextButton(QStringLiteral("Tentar novamente"), line);
        connect(retry, &QPushButton::clicked, this, &PatientInsuranceCardsSection::load);
        row->addWidget(retry);
        m_column->addWidget(line);
        // Qt does not show a child added to a parent that is already visible, hence the explicit
        // show here and in the other branches.
        line->show();
        return;
    }
    // A reload keeps the present tiles on screen: with two cards already held, isLoading alone
    // does not lead here. The placeholder appears when no value was read yet or when the held list
    // is empty.
    if (!m_state.hasValue() || (m_state.isLoading() && cards.isEmpty())) {
        m_column->addWidget(LoadingState::list(1, true, m_body));
        m_column->itemAt(0)->widget()->show();
        return;
    }
    if (cards.isEmpty()) {
        auto* none = makeWrappedLabel(QStringLiteral("Nenhuma carteirinha cadastrada."), m_body, "muted");
        none->setObjectName(QStringLiteral("insuranceCardsNone"));
        m_column->addWidget(none);
        none->show();
        return;
    }
    for (const QJsonObject& card : cards) {
        // Shown at once, so the list is never drawn without its new tiles.
        QWidget* tile = cardTile(card, update, m_body);
        m_column->addWidget(tile);
        tile->show();
    }
}

// Builds one tile: name and badges on the first line, details under it, and the two buttons on the
// right when update is true. The caller adds it to the column and shows it.
QWidget* PatientInsuranceCardsSection::cardTile(const QJsonObject& card, bool update, QWidget* parent)
{
    auto* tile = new AppSurfaceCard(parent);
    tile->setObjectName(QStringLiteral("insuranceCardTile"));
    tile->setPadding(QMargins(12, 10, 8, 10));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* name = makeWrappedLabel(readText(card, u"insurer_name", QStringLiteral("Convênio")), content);
    name->setObjectName(QStringLiteral("insuranceCardInsurerName"));
    name->setWordWrap(false);
    name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    first->addWidget(name);
    // Compared with a JSON true, so a missing, null or non-boolean field gives no badge. The
    // inactive badge below works the same way and needs an explicit false, so a card without that
    // field counts as active. A card can carry both badges.
    if (card.value(u"is_expired") == QJsonValue(true))
        first->addWidget(new AppBadge(QStringLiteral("Vencida"), BadgeTone::danger, {}, content));
    if (card.value(u"is_active") == QJsonValue(false))
        first->addWidget(new AppBadge(QStringLiteral("Inativa"), BadgeTone::neutral, {}, content));
    first->addStretch(1);
    texts->addLayout(first);
    auto* details = makeWrappedLabel(insuranceCardDetails(card), content, "muted");
    details->setObjectName(QStringLiteral("insuranceCardDetails"));
    texts->addWidget(details);
    row->addLayout(texts, 1);
    if (update) {
        auto* edit = new AppIconButton(AppIconKind::edit, QStringLiteral("Editar carteirinha"), content);
        // The lambda keeps its own copy of the card, since the reference passed in belongs to the
        // list redraw is walking.
        connect(edit, &QAbstractButton::clicked, this, [this, card] { openForm(card); });
        row->addWidget(edit);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Excluir carteirinha"), content);
        remove->setObjectName(QStringLiteral("insuranceCardDelete"));
        remove->setIconName(QStringLiteral("delete"));
        connect(remove, &QAbstractButton::clicked, this, [this, card, remove] { deleteCard(card, remove); });
        row->addWidget(remove);
    }
    tile->setContent(content);
    return tile;
}

void PatientInsuranceCardsSection::openForm(const std::optional<QJsonObject>& card)
{
    // Asked again here, because the method is public and the permission may have changed since the
    // buttons were drawn.
    if (!mayUpdate())
        return;
    whileAlive(this, showInsuranceCardFormDialog(this, m_patientId, card), [this](FormDialogEnd end) {
        // Leaving the form means nothing was sent, so neither the list nor the page is read again.
        if (end == FormDialogEnd::left)
            return;
        // The success notice needs a confirmed save, but the reload below runs for the other
        // outcomes too: after a lost answer the card may have been stored, and a fresh read shows
        // which.
        if (end == FormDialogEnd::saved)
            AppNotice::success(this, QStringLiteral("Carteirinha salva"));
        load();
        if (m_onChanged)
            m_onChanged();
    });
}

void PatientInsuranceCardsSection::deleteCard(const QJsonObject& card, QAbstractButton* button)
{
    if (!mayUpdate())
        return;
    // This id serves both as the key in m_deleting and as the target of the request, so the guard
    // and the write refer to the same card.
    const QString cardId = jsonIdAsString(card.value(u"id")).value_or(QString());
    const ConfirmOptions question { QStringLiteral("Excluir carteirinha"),
        QStringLiteral("Excluir a carteirinha ") + readText(card, u"card_number") + QStringLiteral(" de ")
            + readText(card, u"insurer_name", QStringLiteral("convênio")) + u'?',
        QStringLiteral("Excluir") };
    // While the id is in m_deleting, a second press for the same card does not start another
    // deletion; other cards have their own ids and are not held up. Success gives a notice and
    // reloads, a failure gives just the error text, and the last callback reloads without claiming
    // success.
    confirmThenWriteOnce(this, m_deleting, cardId,
        { question,
            [patientId = m_patientId, cardId] {
                // Works from captured copies of both ids, not from the section's members.
                return readProvider(patientRecordApiProvider).deletePatientInsuranceCard(patientId, cardId);
            },
            [this] {
                AppNotice::success(this, QStringLiteral("Carteirinha excluída"));
                reloadAll();
            },
            [this](std::exception_ptr error) {
                AppNotice::error(
                    this, writeFailureText(error, QStringLiteral("Não foi possível excluir a carteirinha.")));
            },
            [this] { reloadAll(); }, buttonBusy(button) });
}

void PatientInsuranceCardsSection::reloadAll()
{
    load();
    // The callback may be empty, and calling an empty std::function throws, so it is tested first.
    if (m_onChanged)
        m_onChanged();
}

} // namespace oravela

#include "moc_patient_insurance_cards_section.cpp"
