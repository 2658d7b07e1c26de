#include "features/crm/widgets/crm_funnel_subject_picker.h"

#include "core/api/crm/crm_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int shownSubjects = 10;

QString subjectTitle(const QJsonObject& record, bool leads) { return readText(record, leads ? u"name" : u"full_name"); }

QString subjectSubtitle(const QJsonObject& record)
{
    const QString phone = readText(record, u"phone");
    return AppMasks::formatPhone(phone.isEmpty() ? readText(record, u"whatsapp") : phone);
}

} // namespace

CrmFunnelSubjectPicker::CrmFunnelSubjectPicker(QWidget* context, bool leads)
    : AppDialog(dialogParentFor(context))
    , m_leads(leads)
{
    setObjectName(QStringLiteral("crmFunnelSubjectPicker"));
    const QString title
        = leads ? QStringLiteral("Adicionar lead ao funil") : QStringLiteral("Adicionar paciente ao funil");
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(title));

    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("crmFunnelSubjectSearch"));
    m_search->addAction(themedIcon(QStringLiteral("search"), appColors().inkMuted), QLineEdit::LeadingPosition);
    row->addWidget(m_search, 1);
    m_spinner = new BusySpinner(16, appColors().inkMuted);
    m_spinner->hide();
    row->addWidget(m_spinner);
    column->addWidget(new AppFieldFrame(
        leads ? QStringLiteral("Nome ou telefone do lead") : QStringLiteral("Nome, CPF ou telefone do paciente"), box));

    m_results = new QListWidget;
    m_results->setObjectName(QStringLiteral("crmFunnelSubjectResults"));
    m_results->setMaximumHeight(320);
    m_results->setFrameShape(QFrame::NoFrame);
    m_results->hide();
    column->addWidget(m_results);
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_results->row(item);
        if (row >= 0 && row < m_records.size())
            closeWith(QVariant::fromValue(m_records.at(row)));
    });
    connect(m_results, &QListWidget::itemClicked, m_results, &QListWidget::itemActivated);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(cancel);
    column->addLayout(actions);
    connect(m_search, &QLineEdit::textChanged, this, &CrmFunnelSubjectPicker::textChanged);
    m_search->setFocus();
}

void CrmFunnelSubjectPicker::textChanged()
{
    m_pause.call([this] { whileAlive(this, search(m_search->text().trimmed()), [] {}); });
}

QCoro::Task<> CrmFunnelSubjectPicker::search(QString text)
{
    if (text.size() < 2) {
        show({});
        co_return;
    }
    QPointer<CrmFunnelSubjectPicker> self(this);
    ++m_searching;
    m_spinner->show();
    std::optional<QCoro::Task<JsonList>> asking;
    {
        const RequestOwnerGuard owner(this);
        if (m_leads)
            asking.emplace(readProvider(crmApiProvider).getCrmLeads(text));
        else
            asking.emplace(readProvider(patientApiProvider).getPatients(text));
    }
    std::optional<JsonList> found;
    try {
        found = co_await std::move(*asking);
    } catch (...) {
        // A failed search keeps what was shown.
    }
    if (!self)
        co_return;
    m_spinner->setVisible(--m_searching > 0);
    if (found && m_search->text().trimmed() == text)
        show(*found);
}

void CrmFunnelSubjectPicker::show(const JsonList& records)
{
    m_records = records.mid(0, shownSubjects);
    m_results->clear();
    for (const QJsonObject& record : std::as_const(m_records)) {
        const QString subtitle = subjectSubtitle(record);
        auto* item
            = new QListWidgetItem(subjectTitle(record, m_leads) + (subtitle.isEmpty() ? QString() : u'\n' + subtitle));
        m_results->addItem(item);
    }
    m_results->setVisible(!m_records.isEmpty());
}

QCoro::Task<std::optional<QJsonObject>> pickCrmFunnelSubject(QWidget* context, bool leads)
{
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new CrmFunnelSubjectPicker(context, leads), CrmFunnelSubjectPicker::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toJsonObject();
}

} // namespace oravela

#include "moc_crm_funnel_subject_picker.cpp"
