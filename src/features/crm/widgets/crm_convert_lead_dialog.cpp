/*
 * Turns a lead into a patient record, asking for an optional CPF and birth date. The convert
 * button validates the form and runs the request through a SaveAction; send() stores the service's
 * answer in the dialog before its task ends. showConvertLeadToPatientDialog copies that answer out
 * when the dialog is accepted and returns it together with how the dialog ended.
 */
#include "features/crm/widgets/crm_convert_lead_dialog.h"

#include "core/api/crm/crm_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/utils/pattern_mask.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/crm/crm_format.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace oravela {

CrmConvertLeadDialog::CrmConvertLeadDialog(QWidget* context, QJsonObject lead)
    : AppFormDialog(
        context, QStringLiteral("Converter em paciente"), Sizing { .requestedWidth = 460, .heightFraction = 0.6 })
    , m_lead(std::move(lead))
{
    setObjectName(QStringLiteral("crmConvertLeadDialog"));
    fields()->setTwoColumns(false);
    auto* intro = new QLabel(QStringLiteral("Criar um cadastro de paciente a partir de \"%1\". Se já existir paciente "
                                            "com o mesmo CPF, ele será vinculado em vez de duplicado.")
                                 .arg(crmLeadTitle(m_lead)));
    // The text includes the lead's title. QLabel would otherwise guess the format and could render
    // a title containing tags as rich text.
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    fields()->addFullWidthField(intro);
    m_cpf = new QLineEdit;
    m_cpf->setObjectName(QStringLiteral("crmConvertCpf"));
    m_cpf->setPlaceholderText(AppMasks::cpfPattern);
    installInputFormatter(m_cpf, std::make_shared<PatternMask>(AppMasks::cpfPattern));
    m_cpf->setInputMethodHints(Qt::ImhDigitsOnly);
    m_cpfFrame = new AppFieldFrame(QStringLiteral("CPF (opcional)"), m_cpf);
    // A CPF cut short would be stored as another person's number: empty or whole only.
    m_cpfFrame->setValidator([this]() -> std::optional<QString> {
        // Counts digits alone, so punctuation in the field does not matter: "123.456" has 6 and is
        // refused, an empty field passes. The check digits are not verified here.
        const QString digits = m_cpf->text().remove(QRegularExpression(QStringLiteral("\\D")));
        if (!digits.isEmpty() && digits.size() != 11)
            return QStringLiteral("Informe o CPF completo ou deixe em branco.");
        return std::nullopt;
    });
    fields()->addFullWidthField(m_cpfFrame);
    m_birth = makeOutlinedButton(QStringLiteral("Data de nascimento (opcional)"));
    m_birth->setObjectName(QStringLiteral("crmConvertBirthDate"));
    m_birth->setIcon(themedIcon(u"cake", appColors().inkSoft));
    connect(m_birth, &QPushButton::clicked, this, &CrmConvertLeadDialog::pickBirthDate);
    fields()->addFullWidthField(m_birth);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_convert = makeFilledButton(QStringLiteral("Converter"));
    m_convert->setObjectName(QStringLiteral("crmConvertSubmit"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_convert, &QPushButton::clicked, this, &CrmConvertLeadDialog::convert);
    setActions({ cancel, m_convert });
    m_save = new SaveAction(this, m_convert, QStringLiteral("Erro ao converter lead"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    // Cancel and both inputs are locked during the request, so the values on screen stay the ones
    // that were sent.
    m_save->lockWhileSaving({ cancel, m_cpf, m_birth });
}

void CrmConvertLeadDialog::pickBirthDate()
{
    // Decades back rather than on today or on the day already picked: a birth date is seldom near either.
    whileAlive(this,
        showAppDatePicker(this, QDate(1900, 1, 1), QDate(1990, 1, 1), readProvider(clinicClockProvider).today()),
        [this](std::optional<QDate> picked) {
            // Leaving the picker without a day keeps an earlier choice; nothing in this dialog
            // clears a date once picked.
            if (!picked)
                return;
            m_birthDate = *picked;
            m_birth->setText(QStringLiteral("Nascimento: ") + picked->toString(QStringLiteral("dd/MM/yyyy")));
        });
}

// The values are copied out of the fields before the request starts. A CPF left blank goes as an
// empty text, whereas a birth date not picked goes as no value at all.
void CrmConvertLeadDialog::convert()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    const QString id = crmLeadId(m_lead);
    // The text as it stands in the field, punctuation included; the validator strips it just for
    // counting.
    const QString cpf = m_cpf->text().trimmed();
    const QDate birth = m_birthDate;
    // A default QDate is invalid, which is how "not picked" is told apart. 12 March 1985 is shown
    // as 12/03/1985 on the button but sent as 1985-03-12.
    const std::optional<QString> birthDate
        = birth.isValid() ? std::optional<QString>(birth.toString(QStringLiteral("yyyy-MM-dd"))) : std::nullopt;
    m_save->run([this, id, cpf, birthDate] { return send(id, birthDate, cpf); });
}

// The parameters are taken by value because a coroutine keeps them in its own frame; references
// could dangle once it suspends. When the request fails, co_await throws and m_answer stays as it
// was.
QCoro::Task<> CrmConvertLeadDialog::send(QString leadId, std::optional<QString> birthDate, QString cpf)
{
    // The dialog may be destroyed during the wait, so m_answer is touched only after checking that
    // it still exists.
    QPointer<CrmConvertLeadDialog> self(this);
    QCoro::Task<QJsonObject> converting = readProvider(crmApiProvider).convertCrmLeadToPatient(leadId, birthDate, cpf);
    const QJsonObject answer = co_await std::move(converting);
    if (self)
        m_answer = answer;
}

// Shares the SaveAction's own flag, so whoever holds it sees an answer lost later on.
std::shared_ptr<const bool> CrmConvertLeadDialog::answerLost() const { return m_save->answerLost(); }

// The answer in the result stays an empty object unless the dialog was accepted, so callers should
// look at `end` before reading it.
QCoro::Task<CrmConversion> showConvertLeadToPatientDialog(QWidget* context, QJsonObject lead)
{
    QPointer<CrmConvertLeadDialog> dialog(new CrmConvertLeadDialog(context, std::move(lead)));
    // The answer is read before the dialog goes.
    auto answer = std::make_shared<QJsonObject>();
    // Connected before the dialog runs, so that acceptance cannot be missed. The shared object
    // keeps the copy available after the wait, when the dialog may be gone.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, answer] { *answer = dialog->answer(); });
    QCoro::Task<FormDialogEnd> asking = runFormDialog(dialog, CrmConvertLeadDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(asking);
    co_return CrmConversion { .end = end, .answer = *answer };
}

} // namespace oravela

#include "moc_crm_convert_lead_dialog.cpp"
