#include "features/patients/widgets/settings/duplicate_patients_panel.h"

#include "core/api/patient/patient_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/widgets/patient_merge_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* duplicatesText(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QString duplicatesCount(qint64 count, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

// The callback's task, or one that does nothing when the caller gave none.
QCoro::Task<> duplicatesChanged(DuplicatePatientsPanel::Changed changed)
{
    if (changed)
        co_await changed();
}

} // namespace

DuplicatePatientsPanel::DuplicatePatientsPanel(Changed onPatientsChanged, QWidget* parent)
    : QWidget(parent)
    , m_onPatientsChanged(std::move(onPatientsChanged))
{
    setObjectName(QStringLiteral("duplicatePatientsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel* intro = duplicatesText(
        QStringLiteral("Cadastros que parecem ser da mesma pessoa: mesmo CPF, mesmo nome completo ou mesmo telefone. "
                       "Fica sempre o que tem mais histórico; em \"Juntar\" você confere tudo antes de confirmar."),
        this);
    intro->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(intro);
    m_count = duplicatesText(QString(), this);
    column->addWidget(m_count);
    m_status = duplicatesText(QString(), this);
    m_status->setAlignment(Qt::AlignCenter);
    column->addWidget(m_status);
    m_retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), this);
    connect(m_retry, &QPushButton::clicked, this, &DuplicatePatientsPanel::load);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    auto* cards = new QWidget(this);
    m_cards = new QVBoxLayout(cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    column->addWidget(cards);
    column->addStretch(1);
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
    return QStringLiteral("Parecidos");
}

QString DuplicatePatientsPanel::countLine(qint64 total, qsizetype listed)
{
    if (total <= 0)
        return {};
    if (listed < total)
        return QStringLiteral("%1 grupos encontrados. Mostrando os %2 primeiros.").arg(total).arg(listed);
    return QStringLiteral("%1 %2.").arg(total).arg(
        total == 1 ? QStringLiteral("grupo encontrado") : QStringLiteral("grupos encontrados"));
}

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
    m_loading = true;
    m_failed = false;
    redraw();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(patientApiProvider).getPatientDuplicates(),
        [this](QJsonObject reply) {
            m_total = readInt(reply, u"total");
            m_groups = readList(reply, u"groups");
            m_loading = false;
            redraw();
        },
        [this](std::exception_ptr) {
            m_failed = true;
            m_loading = false;
            redraw();
        });
}

void DuplicatePatientsPanel::redraw()
{
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* gone = item->widget()) {
            gone->hide();
            gone->deleteLater();
        }
        delete item;
    }
    const bool shown = !m_loading && !m_failed;
    m_count->setText(shown ? countLine(m_total, m_groups.size()) : QString());
    m_count->setVisible(!m_count->text().isEmpty());
    if (m_loading)
        m_status->setText(QStringLiteral("Procurando..."));
    else if (m_failed)
        m_status->setText(QStringLiteral("Erro ao procurar cadastros repetidos"));
    else
        m_status->setText(QStringLiteral("Nenhum cadastro repetido encontrado."));
    m_status->setVisible(!shown || m_groups.isEmpty());
    m_retry->setVisible(m_failed);
    if (shown) {
        for (const QJsonObject& group : m_groups)
            m_cards->addWidget(groupCard(group));
    }
}

QWidget* DuplicatePatientsPanel::groupCard(const QJsonObject& group)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("duplicateGroupCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    QLabel* reason = duplicatesText(reasonLabel(readText(group, u"reason")), card);
    reason->setProperty("textRole", QStringLiteral("title"));
    column->addWidget(reason);
    const JsonList patients = readList(group, u"patients");
    for (qsizetype index = 0; index < patients.size(); ++index) {
        const QJsonObject& patient = patients[index];
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->addWidget(duplicatesText(readText(patient, u"full_name"), card));
        QLabel* line = duplicatesText(details(patient), card);
        line->setProperty("textRole", QStringLiteral("muted"));
        texts->addWidget(line);
        row->addLayout(texts, 1);
        if (index == 0) {
            QLabel* stays = duplicatesText(QStringLiteral("Fica este"), card);
            stays->setProperty("textRole", QStringLiteral("primary"));
            row->addWidget(stays);
        } else {
            QPushButton* join = makeOutlinedButton(QStringLiteral("Juntar"), card);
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
    whileAlive(this, showPatientMergeDialog(this, staying, source), [this, staying](bool merged) {
        if (!merged)
            return;
        AppNotice::show(this, QStringLiteral("Cadastros juntados em %1.").arg(readText(staying, u"full_name")),
            AppNoticeType::success);
        whileAlive(this, duplicatesChanged(m_onPatientsChanged), [this] { load(); });
    });
}

} // namespace oravela

#include "moc_duplicate_patients_panel.cpp"
