/*
 * Builds the form for one tag and sends it to the service. Whether a record was handed in decides
 * the title, the starting values, the button's label and which of the two requests goes out. A
 * press of the save button checks the fields first, then gives the SaveAction a callable that
 * starts the request.
 */
#include "features/crm/widgets/crm_tag_form_dialog.h"

#include "core/api/crm/crm_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

namespace {

const QString crmDefaultTagColor = QStringLiteral("#3B82F6");

// A new tag and a stored one whose colour is missing or blank both start from the default: "  "
// trims to nothing and gives #3B82F6.
QString crmTagStartColor(const std::optional<QJsonObject>& tag)
{
    const QString color = tag ? readText(*tag, u"color").trimmed() : QString();
    return color.isEmpty() ? crmDefaultTagColor : color;
}

} // namespace

CrmTagFormDialog::CrmTagFormDialog(QWidget* context, std::optional<QJsonObject> editing)
    : AppFormDialog(context, editing ? QStringLiteral("Editar etiqueta") : QStringLiteral("Nova etiqueta"))
    , m_editing(std::move(editing))
{
    setObjectName(QStringLiteral("crmTagFormDialog"));
    m_name = new QLineEdit(m_editing ? readText(*m_editing, u"name") : QString());
    m_name->setObjectName(QStringLiteral("crmTagName"));
    auto* nameFrame = new AppFieldFrame(QStringLiteral("Nome"), m_name);
    // A name of spaces alone is refused. save() trims in the same way, so the text that passed
    // here is the text sent.
    nameFrame->setValidator([this]() -> std::optional<QString> {
        if (m_name->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome da etiqueta.");
        return std::nullopt;
    });
    fields()->addField(nameFrame);
    m_color = new AppColorPickerField(QStringLiteral("Cor"), crmTagStartColor(m_editing));
    m_color->setObjectName(QStringLiteral("crmTagColor"));
    // The field's own report of a change is handed back to it as its value, and save() reads that
    // value through color().
    connect(m_color, &AppColorPickerField::colorChanged, m_color, &AppColorPickerField::setColor);
    fields()->addField(m_color);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* save = makeFilledButton(m_editing ? QStringLiteral("Salvar") : QStringLiteral("Criar"));
    save->setObjectName(QStringLiteral("crmTagSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &CrmTagFormDialog::save);
    setActions({ cancel, save });
    m_saveAction = new SaveAction(this, save, QStringLiteral("Erro ao salvar etiqueta"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->lockWhileSaving({ cancel, m_name, m_color });
    // The focus waits for the next turn of the event loop, when the constructor is done. With the
    // field as the timer's context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

void CrmTagFormDialog::save()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    const QString name = m_name->text().trimmed();
    const QString color = m_color->color();
    // The callables below hold the service by reference, so it must outlive the save, while id,
    // name and colour are copies that later changes to the fields cannot reach.
    const CrmApi& crm = readProvider(crmApiProvider);
    if (m_editing) {
        const QString id = jsonIdAsString(m_editing->value(u"id")).value_or(QString());
        m_saveAction->run([&crm, id, name, color] { return discardValue(crm.updateCrmTag(id, name, color)); });
    } else {
        m_saveAction->run([&crm, name, color] { return discardValue(crm.createCrmTag(name, color)); });
    }
}

std::shared_ptr<const bool> CrmTagFormDialog::answerLost() const { return m_saveAction->answerLost(); }

} // namespace oravela

#include "moc_crm_tag_form_dialog.cpp"
