/*
 * Offers the given procedures in a searchable list and answers with the JSON object of the one
 * chosen. The list is rebuilt by filter() at every change of the search text, and once with an
 * empty query when the dialog opens. Each list item carries its index into m_procedures, since the
 * row number stops matching as soon as a search hides something. pickExecutionProcedure() runs the
 * dialog and turns its answer into an optional.
 */
#include "features/execution/widgets/execution_procedure_picker.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_changes_watch.h"
#include "core/widgets/foundation/app_icons.h"

#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

QString executionProcedureName(const QJsonObject& procedure)
{
    const QString label = readText(procedure, u"label");
    return label.isEmpty() ? readText(procedure, u"name") : label;
}

ExecutionProcedurePicker::ExecutionProcedurePicker(QWidget* context, JsonList procedures)
    : AppDialog(dialogParentFor(context))
    , m_procedures(std::move(procedures))
    , m_search(new QLineEdit(this))
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("executionProcedurePicker"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new AppDialogTitle(QStringLiteral("Adicionar procedimento"), this));
    m_search->setPlaceholderText(QStringLiteral("Buscar serviço..."));
    m_search->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::LeadingPosition);
    ignoreForUnsavedChanges(m_search);
    layout->addWidget(m_search);
    m_list->setMinimumHeight(300);
    layout->addWidget(m_list, 1);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    resize(460, 520);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_search, &QLineEdit::textChanged, this, &ExecutionProcedurePicker::filter);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int index = item->data(Qt::UserRole).toInt();
        // The "nothing found" item carries -1, which must not reach at().
        if (index >= 0)
            closeWith(QVariant(m_procedures.at(index)));
    });
    // Relays a single click as an activation, so one click is enough to choose.
    connect(m_list, &QListWidget::itemClicked, m_list, &QListWidget::itemActivated);
    filter({});
    m_search->setFocus();
}

void ExecutionProcedurePicker::filter(const QString& query)
{
    m_list->clear();
    // " Limp " is searched as "limp". An empty needle is contained in every name, so an empty
    // search lists everything.
    const QString needle = query.trimmed().toLower();
    for (int index = 0; index < m_procedures.size(); ++index) {
        const QJsonObject& procedure = m_procedures.at(index);
        if (!executionProcedureName(procedure).toLower().contains(needle))
            continue;
        QString text = executionProcedureName(procedure);
        // The minutes are added for display after the match, so typing "30" does not find a
        // service by its duration.
        if (const std::optional<qint64> minutes = jsonWholePart(procedure.value(u"duration_minutes")))
            text += QStringLiteral("  ·  %1 min").arg(*minutes);
        // Constructed with the list as parent, the item adds itself to it.
        auto* item = new QListWidgetItem(text, m_list);
        item->setData(Qt::UserRole, index);
    }
    if (m_list->count() == 0) {
        auto* item = new QListWidgetItem(QStringLiteral("Nenhum serviço encontrado."), m_list);
        item->setData(Qt::UserRole, -1);
        item->setFlags(Qt::NoItemFlags);
    }
}

QCoro::Task<std::optional<QJsonObject>> pickExecutionProcedure(QWidget* context, JsonList procedures)
{
    auto run = runAppDialog(
        new ExecutionProcedurePicker(context, std::move(procedures)), ExecutionProcedurePicker::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    // A dialog closed without a choice and an answer that is not a JSON object both come out as
    // "nothing chosen".
    if (!answer || !answer->canConvert<QJsonObject>())
        co_return std::nullopt;
    co_return answer->toJsonObject();
}

} // namespace oravela

#include "moc_execution_procedure_picker.cpp"
