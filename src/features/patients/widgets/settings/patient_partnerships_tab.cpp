/*
 * Lists the clinic's referral partnerships and lets the user add, edit and remove them.
 * m_partnerships holds the last list read, and redraw() makes all rows from it. edit() and
 * remove() do not change that list themselves: they let a dialog do the write and then call
 * load(), so the rows show what the server returned.
 */
#include "features/patients/widgets/settings/patient_partnerships_tab.h"

#include "core/api/patient/patient_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/widgets/settings/partnership_form_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* partnershipText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Names come from stored data. Without the plain format QLabel would guess, and a name that
    // looks like HTML would be rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

qint64 referredCountOf(const QJsonObject& partnership) { return readInt(partnership, u"referred_patients_count"); }

} // namespace

// load() comes last because it redraws at once and uses the status label, the spinner and the rows
// layout created above.
PatientPartnershipsTab::PatientPartnershipsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patientPartnershipsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    QLabel* hint = partnershipText(
        QStringLiteral("Quem indica pacientes para a clínica. Aparece no cadastro quando a origem é \"Indicação\"."),
        this);
    hint->setProperty("textRole", QStringLiteral("muted"));
    top->addWidget(hint, 1);
    QPushButton* add = makeTextButton(QStringLiteral("Nova parceria"), this);
    add->setObjectName(QStringLiteral("partnershipsAdd"));
    add->setIcon(appIcon(AppIconKind::add, appColors().sage600, 18));
    connect(add, &QPushButton::clicked, this, [this] { edit(std::nullopt); });
    top->addWidget(add);
    column->addLayout(top);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("partnershipsStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    column->addWidget(m_status);
    m_spinner = new BusySpinner(28, currentAccent().primary, this);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    auto* rows = new QWidget(this);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addWidget(rows);
    column->addStretch(1);
    load();
}

// Joins contact name, phone and referral count, leaving out empty parts. The count is there even
// at zero: contact "Ana" without a phone and one referral gives "Ana · 1 paciente indicado", and
// no contact at all gives "0 pacientes indicados".
QString PatientPartnershipsTab::subtitleOf(const QJsonObject& partnership)
{
    QStringList parts;
    QStringList contact;
    if (const QString name = readText(partnership, u"contact_name").trimmed(); !name.isEmpty())
        contact.append(name);
    if (const QString phone = AppMasks::formatPhone(readText(partnership, u"phone")); !phone.isEmpty())
        contact.append(phone);
    if (!contact.isEmpty())
        parts.append(contact.join(QStringLiteral(" · ")));
    const qint64 count = referredCountOf(partnership);
    parts.append(
        count == 1 ? QStringLiteral("1 paciente indicado") : QStringLiteral("%1 pacientes indicados").arg(count));
    return parts.join(QStringLiteral(" · "));
}

// Words the question by the number of referrals: below 1 it is a plain removal question, while 1
// or more adds that the patients keep their referral record. With 3 it says "Os 3 pacientes já
// indicados continuam".
QString PatientPartnershipsTab::removalQuestion(const QJsonObject& partnership)
{
    QString name = readText(partnership, u"name");
    if (name.isEmpty())
        name = QStringLiteral("esta parceria");
    const qint64 count = referredCountOf(partnership);
    if (count < 1)
        return QStringLiteral("Remover \"%1\" da lista de parcerias?").arg(name);
    // The count read as Portuguese: one patient in the singular.
    const QString referred = count == 1 ? QStringLiteral("O paciente já indicado continua")
                                        : QStringLiteral("Os %1 pacientes já indicados continuam").arg(count);
    // Both values go in through one arg() call, which replaces them in a single pass. Chained
    // calls would also replace a "%2" that happened to be part of the partnership's name.
    return QStringLiteral("Remover \"%1\"? %2 com o registro da indicação; a parceria só sai da lista de escolha.")
        .arg(name, referred);
}

void PatientPartnershipsTab::load()
{
    // The spinner is for an empty list. On a reload the old rows stay in place until the answer
    // arrives, and after a failure they simply remain, since m_partnerships is replaced only on
    // success.
    m_loading = m_partnerships.isEmpty();
    redraw();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(patientApiProvider).getPatientPartnerships(),
        [this](JsonList partnerships) {
            m_partnerships = std::move(partnerships);
            m_loading = false;
            redraw();
        },
        [this](std::exception_ptr) {
            m_loading = false;
            redraw();
            AppNotice::show(this, QStringLiteral("Não foi possível carregar as parcerias."), AppNoticeType::error);
        });
}

// Clears the rows and makes them anew from m_partnerships, so it can be called after any change of
// the list or of m_loading.
void PatientPartnershipsTab::redraw()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // takeAt() hands over just the layout item. The widget is still a child of the rows'
        // container and has to be hidden and deleted separately, or it would stay on screen.
        if (QWidget* gone = item->widget()) {
            gone->hide();
            gone->deleteLater();
        }
        delete item;
    }
    m_status->setText(QStringLiteral("Nenhuma parceria cadastrada."));
    m_status->setVisible(!m_loading && m_partnerships.isEmpty());
    m_spinner->setVisible(m_loading);
    if (m_loading)
        return;
    for (qsizetype index = 0; index < m_partnerships.size(); ++index) {
        // The handlers below capture this copy, so a row keeps its own data even after a reload
        // has replaced m_partnerships.
        const QJsonObject partnership = m_partnerships[index];
        // Dividers go between rows only: three partnerships get two lines.
        if (index > 0)
            m_rows->addWidget(new DividerLine);
        auto* trailing = new QWidget;
        auto* buttons = new QHBoxLayout(trailing);
        buttons->setContentsMargins(0, 0, 0, 0);
        auto* editButton = new AppIconButton(AppIconKind::settings, QStringLiteral("Editar"), trailing);
        editButton->setIconName(QStringLiteral("edit"));
        connect(editButton, &AppIconButton::clicked, this, [this, partnership] { edit(partnership); });
        auto* removeButton = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), trailing);
        removeButton->setIconName(QStringLiteral("delete"));
        connect(removeButton, &AppIconButton::clicked, this, [this, partnership] { remove(partnership); });
        buttons->addWidget(editButton);
        buttons->addWidget(removeButton);
        auto* row = new AppInteractiveListRow(partnershipText(readText(partnership, u"name"), nullptr), trailing);
        row->setObjectName(QStringLiteral("partnershipRow"));
        QLabel* subtitle = partnershipText(subtitleOf(partnership), nullptr);
        subtitle->setProperty("textRole", QStringLiteral("muted"));
        row->setSubtitle(subtitle);
        row->setClickable(true);
        connect(row, &AppInteractiveListRow::clicked, this, [this, partnership] { edit(partnership); });
        m_rows->addWidget(row);
    }
}

// Serves both adding and editing: the button at the top passes nullopt, while a row or its edit
// button passes the partnership it shows.
void PatientPartnershipsTab::edit(const std::optional<QJsonObject>& partnership)
{
    // A form left after a lost answer may have stored the partnership: the list is read again too.
    whileAlive(this, showPartnershipForm(this, partnership), [this](FormDialogEnd end) {
        if (end != FormDialogEnd::left)
            load();
    });
}

void PatientPartnershipsTab::remove(const QJsonObject& partnership)
{
    const QString id = jsonIdAsString(partnership.value(u"id")).value_or(QString());
    ConfirmOptions question { QStringLiteral("Remover parceria"), removalQuestion(partnership),
        QStringLiteral("Remover"), QStringLiteral("Cancelar"), true };
    // The id is captured by value, since the request is made after the user confirms and this
    // method may have returned by then.
    confirmThenWriteOnce(this, m_removing, id,
        { question, [id] { return readProvider(patientApiProvider).deletePatientPartnership(id); },
            [this] {
                // The row is not taken out by hand; it disappears when the list read here comes
                // back without it.
                load();
                AppNotice::show(this, QStringLiteral("Parceria removida."), AppNoticeType::success);
            },
            [this](std::exception_ptr error) {
                AppNotice::show(this,
                    refusedOrUnconfirmed(error, QStringLiteral("Não foi possível remover a parceria.")),
                    AppNoticeType::error);
            },
            [this] { load(); } });
}

} // namespace oravela

#include "moc_patient_partnerships_tab.cpp"
