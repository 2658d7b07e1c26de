/*
 * Shows groups of records that seem to belong to one person and lets the others be merged into the
 * first of their group. load() stores the total and the groups from one reply, and redraw() builds
 * the count line and one card per group from them. A card's button calls merge(), which leaves the
 * joining to the merge dialog and acts on how that dialog ended. After a merge the panel doesn't
 * edit its own list: it announces the change and loads everything again.
 */
#include "features/patients/widgets/settings/duplicate_patients_panel.h"

#include "core/api/patient/patient_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/widgets/patient_merge_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Only 1 takes the singular: 0 gives "0 prontuários" and 1 gives "1 prontuário".
QString duplicatesCount(qint64 count, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

DuplicatePatientsPanel::DuplicatePatientsPanel(Changed onPatientsChanged, QWidget* parent)
    : PatientSettingsList(QStringLiteral("duplicatePatientsPanel"),
        QStringLiteral("Cadastros que parecem ser da mesma pessoa: mesmo CPF, mesmo nome completo ou mesmo telefone. "
                       "Fica sempre o que tem mais histórico; em \"Juntar\" você confere tudo antes de confirmar."),
        std::move(onPatientsChanged), parent)
    , m_count(addLine())
{
    rows()->setSpacing(8);
    // m_count has to exist by now, because load() redraws at once and redraw() writes to it; the
    // initializer list has already set it.
    load();
}

QString DuplicatePatientsPanel::reasonLabel(const QString& reason)
{
    if (reason == u"cpf")
        return QStringLiteral("Mesmo CPF");
    if (reason == u"name")
        return QStringLiteral("Mesmo nome completo");
    if (reason == u"phone")
        return QStringLiteral("Mesmo telefone e primeiro nome");
    // A missing or unfamiliar reason still gets a neutral heading, so the group is shown all the
    // same.
    return QStringLiteral("Parecidos");
}

QString DuplicatePatientsPanel::countLine(qint64 total, qsizetype listed)
{
    if (total <= 0)
        return {};
    // The reply may list fewer groups than it counts: a total of 37 with 20 listed gives "37
    // grupos encontrados. Mostrando os 20 primeiros.", while 5 of 5 gives "5 grupos encontrados."
    if (listed < total)
        return QStringLiteral("%1 grupos encontrados. Mostrando os %2 primeiros.").arg(total).arg(listed);
    return QStringLiteral("%1 %2.").arg(total).arg(
        total == 1 ? QStringLiteral("grupo encontrado") : QStringLiteral("grupos encontrados"));
}

// Document, birth date and phone are left out when absent, but the two counts are always added, as
// they let the user compare how much history each record holds. A record without document and
// phone reads "Nasc. 12/04/1980 · 3 prontuários · 1 agendamento".
QString DuplicatePatientsPanel::details(const QJsonObject& patient)
{
    QStringList parts;
    if (const QString cpf = readText(patient, u"document"); !cpf.isEmpty())
        parts.append(QStringLiteral("CPF ") + cpf);
    if (const auto born = parseServiceDate(patient.value(u"birth_date")))
        parts.append(QStringLiteral("Nasc. ") + born->toString(QStringLiteral("dd/MM/yyyy")));
    if (const QString phone = readText(patient, u"phone"); !phone.isEmpty())
        parts.append(phone);
    parts.append(duplicatesCount(
        readInt(patient, u"medical_records"), QStringLiteral("prontuário"), QStringLiteral("prontuários")));
    parts.append(duplicatesCount(
        readInt(patient, u"appointments"), QStringLiteral("agendamento"), QStringLiteral("agendamentos")));
    return parts.join(QStringLiteral(" · "));
}

void DuplicatePatientsPanel::load()
{
    setPhase(Phase::loading);
    redraw();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(patientApiProvider).getPatientDuplicates(),
        [this](QJsonObject reply) {
            m_total = readInt(reply, u"total");
            m_groups = readList(reply, u"groups");
            setPhase(Phase::shown);
            redraw();
        },
        [this](std::exception_ptr) {
            setPhase(Phase::failed);
            redraw();
        });
}

void DuplicatePatientsPanel::redraw()
{
    const bool shown = phase() == Phase::shown;
    // Outside the shown phase the text is emptied, so a count from an earlier load doesn't stand
    // beside a loading or error state; the empty line is then hidden.
    m_count->setText(shown ? countLine(m_total, m_groups.size()) : QString());
    m_count->setVisible(!m_count->text().isEmpty());
    showPhase(QStringLiteral("Erro ao procurar cadastros repetidos"),
        QStringLiteral("Nenhum cadastro repetido encontrado."), !m_groups.isEmpty());
    if (shown) {
        for (const QJsonObject& group : m_groups)
            rows()->addWidget(groupCard(group));
    }
}

QWidget* DuplicatePatientsPanel::groupCard(const QJsonObject& group)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("duplicateGroupCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    column->addWidget(makeWrappedLabel(reasonLabel(readText(group, u"reason")), card, "title"));
    const JsonList patients = readList(group, u"patients");
    for (qsizetype index = 0; index < patients.size(); ++index) {
        const QJsonObject& patient = patients[index];
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->addWidget(makeWrappedLabel(readText(patient, u"full_name"), card));
        texts->addWidget(makeWrappedLabel(details(patient), card, "muted"));
        row->addLayout(texts, 1);
        // The first record is the one that stays, so the order of the reply decides the direction
        // of the merge. With records A, B and C, A gets the label, and B and C each get a button
        // that merges them into A.
        if (index == 0) {
            row->addWidget(makeWrappedLabel(QStringLiteral("Fica este"), card, "highlight"));
        } else {
            QPushButton* join = makeTonalButton(QStringLiteral("Juntar"), card);
            // Both records are captured by value, because `patients` is local to this method and
            // gone by the time of a click.
            connect(join, &QPushButton::clicked, this,
                [this, staying = patients.front(), patient] { merge(staying, patient); });
            row->addWidget(join);
        }
        column->addLayout(row);
    }
    return card;
}

void DuplicatePatientsPanel::merge(const QJsonObject& staying, const QJsonObject& source)
{
    whileAlive(this, showPatientMergeDialog(this, staying, source), [this, staying](FormDialogEnd end) {
        // This end leaves the lists as they are; any other end goes on to the reload, and only
        // `saved` also gives the notice.
        if (end == FormDialogEnd::left)
            return;
        // Left after a lost answer the records may be joined: the lists are read again, without the notice.
        if (end == FormDialogEnd::saved)
            AppNotice::show(this, QStringLiteral("Cadastros juntados em %1.").arg(readText(staying, u"full_name")),
                AppNoticeType::success);
        // The reload is a full one, since a merge can change the total, the groups and the counts
        // shown for the staying record at the same time.
        tellPatientsChanged([this] { load(); });
    });
}

} // namespace oravela

#include "moc_duplicate_patients_panel.cpp"
