/*
 * Wraps the shared CRM search in a dialog and turns the chosen row into the result of an awaited
 * call. The constructor connects the search to the dialog: a chosen record is wrapped in a
 * QVariant and closes it, while "Cancelar" rejects it. pickCrmFunnelSubject runs the dialog and
 * unwraps the record again. The `leads` flag decides the wording, the search options and the name
 * field read from each record, so it has to match the kind of record searched for.
 */
#include "features/crm/widgets/crm_funnel_subject_picker.h"

#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/crm/widgets/crm_subject_search.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString subjectRowText(const QJsonObject& record, bool leads)
{
    // The phone comes first; the whatsapp number is read only when the phone is empty.
    const QString phone = readText(record, u"phone");
    const QString subtitle = AppMasks::formatPhone(phone.isEmpty() ? readText(record, u"whatsapp") : phone);
    // Leads keep their name under `name`, patients under `full_name`; with the wrong flag the
    // title would be read from the wrong key.
    const QString title = readText(record, leads ? u"name" : u"full_name");
    // Without a number the row is the title alone, with no line break left at its end.
    return subtitle.isEmpty() ? title : title + u'\n' + subtitle;
}

} // namespace

CrmFunnelSubjectPicker::CrmFunnelSubjectPicker(QWidget* context, bool leads)
    : AppDialog(dialogParentFor(context))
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
    m_search = new CrmSubjectSearch({ .leads = leads,
        .limit = 10,
        .listHeight = 320,
        .label
        = leads ? QStringLiteral("Nome ou telefone do lead") : QStringLiteral("Nome, CPF ou telefone do paciente"),
        .hint = QString(),
        .rowText = [leads](const QJsonObject& record) { return subjectRowText(record, leads); } });
    searchField()->setObjectName(QStringLiteral("crmFunnelSubjectSearch"));
    results()->setObjectName(QStringLiteral("crmFunnelSubjectResults"));
    column->addWidget(m_search);
    // The record travels as a QJsonObject inside the QVariant; pickCrmFunnelSubject relies on that
    // type when it calls toJsonObject().
    connect(m_search, &CrmSubjectSearch::chosen, this,
        [this](const QJsonObject& record) { closeWith(QVariant::fromValue(record)); });

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(cancel);
    column->addLayout(actions);
    // Comes after m_search is built, because searchField() and results() both reach through it.
    searchField()->setFocus();
}

QLineEdit* CrmFunnelSubjectPicker::searchField() const { return m_search->field(); }

QListWidget* CrmFunnelSubjectPicker::results() const { return m_search->results(); }

bool CrmFunnelSubjectPicker::isSearching() const { return m_search->isSearching(); }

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
