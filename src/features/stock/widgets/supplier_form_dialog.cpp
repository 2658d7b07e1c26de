/*
 * Builds the supplier form, fills it from a CNPJ or CEP lookup and sends it to the service. The
 * constructor lays out the fields from the given supplier, or blank, and keeps a snapshot of them
 * that submit() later compares with. Typing in the document and CEP fields starts the lookups;
 * their answers are checked against the digits still on screen and then written through
 * putLookedUp(), which keeps a filled-in CEP from starting a lookup of its own.
 * showSupplierFormDialog() runs the dialog and turns its answer into a SupplierFormEnd.
 */
#include "features/stock/widgets/supplier_form_dialog.h"

#include "core/api/supplier/supplier_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/lookup_fill.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/postcode_lookup.h"
#include "features/stock/services/cnpj_lookup_service.h"
#include "features/stock/supplier_form.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace oravela {

namespace {

const QString onlyCnpj = QStringLiteral("A busca automática funciona apenas para CNPJ.");

} // namespace

// The base class is initialised first, so the title is chosen while `supplier` still holds its
// value; m_supplier takes it by move afterwards. From then on m_supplier alone tells an edit from
// a new supplier.
SupplierFormDialog::SupplierFormDialog(QWidget* context, std::optional<QJsonObject> supplier)
    : AppFormDialog(context, supplier ? QStringLiteral("Editar fornecedor") : QStringLiteral("Novo fornecedor"),
        Sizing { .baseWidth = 760, .cap = 1100 })
    , m_supplier(std::move(supplier))
    , m_fill(new LookupFill(this))
{
    setObjectName(QStringLiteral("supplierFormDialog"));
    // A new supplier goes through the same path with an empty object, so the fields below need no
    // separate case for it.
    const SupplierFormValues start = SupplierFormValues::fromSupplier(m_supplier.value_or(QJsonObject()));
    fields()->addField(documentField(start.document));
    m_name = addLine(QStringLiteral("supplierName"), QStringLiteral("Nome Fantasia *"), start.name,
        QStringLiteral("É o nome que aparece na lista e nas notas."));
    m_legalName = addLine(QStringLiteral("supplierLegalName"), QStringLiteral("Razão Social"), start.legalName);
    // Created empty so that the formatter is already installed when the stored phone is set; the
    // CEP field follows the same order.
    m_phone = addLine(QStringLiteral("supplierPhone"), QStringLiteral("Telefone"), QString());
    m_phone->setPlaceholderText(AppMasks::mobilePattern);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    installInputFormatter(m_phone, AppMasks::phone());
    m_phone->setText(start.phone);
    m_email = addLine(QStringLiteral("supplierEmail"), QStringLiteral("E-mail"), start.email);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_cep = addLine(QStringLiteral("supplierCep"), QStringLiteral("CEP"), QString());
    m_cep->setPlaceholderText(AppMasks::cepPattern);
    m_cep->setInputMethodHints(Qt::ImhDigitsOnly);
    installInputFormatter(m_cep, AppMasks::newCep(start.cep));
    m_quietCep = true;
    m_cep->setText(start.cep);
    m_quietCep = false;
    // The stored CEP counts as already seen. The signal is connected only after the text is in
    // place, so opening an existing supplier does not replace its address with a looked-up one.
    m_lastCepDigits = AppMasks::strip(start.cep);
    connect(m_cep, &QLineEdit::textChanged, this, &SupplierFormDialog::cepChanged);
    // Enter repeats the lookup for an unchanged CEP, which cepChanged() would skip.
    connect(m_cep, &QLineEdit::returnPressed, this, &SupplierFormDialog::fetchAddressByCep);
    m_street = addLine(QStringLiteral("supplierStreet"), QStringLiteral("Rua"), start.street);
    m_number = addLine(QStringLiteral("supplierNumber"), QStringLiteral("Número"), start.number);
    m_complement = addLine(QStringLiteral("supplierComplement"), QStringLiteral("Complemento"), start.complement);
    m_neighbourhood = addLine(QStringLiteral("supplierNeighbourhood"), QStringLiteral("Bairro"), start.neighbourhood);
    m_city = addLine(QStringLiteral("supplierCity"), QStringLiteral("Cidade"), start.city);
    m_state = addLine(QStringLiteral("supplierState"), QStringLiteral("Estado (UF)"), start.state);
    // QLineEdit cuts text that is already longer than the limit. This happens before m_opened is
    // taken, so the cut alone does not count as an edit.
    m_state->setMaxLength(2);
    m_notes = new QPlainTextEdit(start.notes);
    m_notes->setObjectName(QStringLiteral("supplierNotes"));
    // Without this, Tab would insert a tab character in the notes instead of moving on to the next
    // control.
    m_notes->setTabChangesFocus(true);
    // Three text lines plus 16 pixels: with a line spacing of 17 the height is 3 * 17 + 16 = 67.
    m_notes->setFixedHeight(3 * m_notes->fontMetrics().lineSpacing() + 16);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observações"), m_notes));

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("supplierCancel"));
    auto* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("supplierSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &SupplierFormDialog::submit);
    setActions({ cancel, save });
    m_saveAction = new SaveAction(this, save, QStringLiteral("Erro ao salvar"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->lockWhileSaving({ cancel });
    // The zero timer sets the focus once control is back in the event loop, not while the dialog
    // is still being built. With m_document as the context object, the call is dropped if the
    // field is destroyed first.
    QTimer::singleShot(0, m_document, [document = m_document] { document->setFocus(Qt::OtherFocusReason); });
    // Read back from the widgets and not copied from `start`, so a change the formatters made to a
    // stored value is part of the baseline and is not sent as an edit. It has to come after all
    // the fields exist, because values() reads every one.
    m_opened = values();
}

// Fields join the grid in the order of the calls, so moving a call in the constructor moves the
// field. The caller keeps the returned edit, since values() and the lookups reach it through its
// member.
QLineEdit* SupplierFormDialog::addLine(
    const QString& objectName, const QString& label, const QString& text, const QString& helper)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    auto* frame = new AppFieldFrame(label, edit);
    if (!helper.isEmpty())
        frame->setHelperText(helper);
    fields()->addField(frame);
    return edit;
}

// Sets m_document, m_search and m_spinner as it builds the row, so it must run before anything
// that uses them, such as setBusy() or the focus timer. Unlike addLine() it leaves adding the
// frame to the caller.
QWidget* SupplierFormDialog::documentField(const QString& text)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_document = new QLineEdit(row);
    m_document->setObjectName(QStringLiteral("supplierDocument"));
    m_document->setPlaceholderText(AppMasks::cnpjPattern);
    m_document->setInputMethodHints(Qt::ImhDigitsOnly);
    installInputFormatter(m_document, AppMasks::cpfCnpj());
    m_document->setText(text);
    layout->addWidget(m_document, 1);
    m_search = new QToolButton(row);
    m_search->setObjectName(QStringLiteral("supplierCnpjSearch"));
    m_search->setIcon(themedIcon(u"search", appColors().inkMuted));
    m_search->setToolTip(QStringLiteral("Buscar dados do CNPJ"));
    connect(m_search, &QToolButton::clicked, this, &SupplierFormDialog::fetchByCnpj);
    layout->addWidget(m_search);
    m_spinner = new BusySpinner(20, appColors().sage500, row);
    // Starts hidden; setBusy() swaps it with the search button.
    m_spinner->setVisible(false);
    layout->addWidget(m_spinner);
    // Connected after setText(), so a stored CNPJ is not looked up just because the form opened.
    connect(m_document, &QLineEdit::textChanged, this, &SupplierFormDialog::documentChanged);
    auto* frame = new AppFieldFrame(QStringLiteral("CNPJ/CPF"), row);
    frame->setHelperText(QStringLiteral("Informe o CNPJ para preencher os dados automaticamente."));
    return frame;
}

// The values are matched by position, so this order must follow the members of SupplierFormValues.
// Two swapped strings would still compile and would be saved under each other's names.
SupplierFormValues SupplierFormDialog::values() const
{
    return SupplierFormValues { m_document->text(), m_name->text(), m_legalName->text(), formattedFieldValue(m_phone),
        m_email->text(), m_cep->text(), m_street->text(), m_number->text(), m_complement->text(),
        m_neighbourhood->text(), m_city->text(), m_state->text(), m_notes->toPlainText() };
}

// Writes one looked-up value through m_fill. The quiet flag is up only during the write: Qt calls
// cepChanged() directly from the text change, so it has already run when the flag is lowered.
void SupplierFormDialog::putLookedUp(QLineEdit* edit, const QString& value)
{
    // A CEP the registry gave is not looked up again: the registry's address is the company's.
    m_quietCep = edit == m_cep;
    m_fill->put(edit, value);
    m_quietCep = false;
    if (edit == m_cep)
        m_lastCepDigits = AppMasks::strip(m_cep->text());
}

// A lookup starts by itself only at 14 digits, so the 11 digits of a CPF never trigger one.
// Deleting the last digit and typing it again gives 13 and then the same 14, which equals
// m_lastCnpj and asks nothing.
void SupplierFormDialog::documentChanged()
{
    const QString digits = AppMasks::strip(m_document->text());
    if (digits.size() == 14 && digits != m_lastCnpj && !m_busy)
        fetchByCnpj();
}

// The search button leads here with whatever is typed, so the length is checked again and a
// shorter number gets a notice. m_lastCnpj is not consulted, which lets the button repeat a lookup
// that failed.
void SupplierFormDialog::fetchByCnpj()
{
    const QString digits = AppMasks::strip(m_document->text());
    if (digits.size() != 14) {
        AppNotice::info(this, onlyCnpj);
        return;
    }
    // Remembered before the answer is known, so a failed lookup is not repeated by typing the same
    // number again.
    m_lastCnpj = digits;
    setBusy(true);
    whileAlive(
        this, lookupCnpj(digits),
        [this, digits](CnpjLookupResult company) {
            // Busy ends before the answer is examined, so the search button returns even when
            // companyFound() drops the answer.
            setBusy(false);
            companyFound(digits, company);
        },
        [this](std::exception_ptr error) {
            setBusy(false);
            try {
                // Rethrowing is how the type of a stored exception is found: a CnpjLookupException
                // brings its own message, anything else gets the general text.
                std::rethrow_exception(error);
            } catch (const CnpjLookupException& failure) {
                AppNotice::info(this, failure.message());
            } catch (...) {
                AppNotice::info(this, QStringLiteral("Erro ao buscar CNPJ."));
            }
        });
}

void SupplierFormDialog::companyFound(const QString& digits, const CnpjLookupResult& company)
{
    // The answer belongs to the CNPJ it was asked for: once the user typed another, it fills nothing.
    if (AppMasks::strip(m_document->text()) != digits)
        return;
    const SupplierFormValues offer = cnpjOffer(company);
    // The document and the notes are not in this list, so a lookup leaves them as they are.
    const QList<std::pair<QLineEdit*, QString>> fields { { m_legalName, offer.legalName }, { m_name, offer.name },
        { m_phone, offer.phone }, { m_email, offer.email }, { m_cep, offer.cep }, { m_street, offer.street },
        { m_number, offer.number }, { m_complement, offer.complement }, { m_neighbourhood, offer.neighbourhood },
        { m_city, offer.city }, { m_state, offer.state } };
    for (const auto& [edit, value] : fields)
        putLookedUp(edit, value);
}

// m_busy stops documentChanged() from starting a second lookup, and hiding the button closes the
// manual way to one.
void SupplierFormDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_search->setVisible(!busy);
    m_spinner->setVisible(busy);
}

// The digits are recorded on every change, quiet or not, and compared without the mask. Going from
// 7 to 8 digits starts a lookup; a change that only adds the hyphen leaves the digits equal and
// starts none.
void SupplierFormDialog::cepChanged()
{
    const QString digits = AppMasks::strip(m_cep->text());
    const bool changed = digits != m_lastCepDigits;
    m_lastCepDigits = digits;
    if (!m_quietCep && changed && digits.size() == 8)
        fetchAddressByCep();
}

// An incomplete CEP is ignored without a notice, since Enter can be pressed at any point. No busy
// flag guards this lookup, so several may be under way at once and stillAsked() picks the one that
// counts.
void SupplierFormDialog::fetchAddressByCep()
{
    const QString digits = AppMasks::strip(m_cep->text());
    if (digits.size() != 8)
        return;
    // Only the answer for the CEP still shown lands, so an older, slower answer never overwrites a newer one.
    const auto stillAsked = [this, digits] { return AppMasks::strip(m_cep->text()) == digits; };
    whileAlive(
        this, lookupCep(digits),
        [this, stillAsked](CepLookupResult address) {
            if (!stillAsked())
                return;
            // Number and complement are left alone, because the postcode answer is used only for
            // street, neighbourhood, city and state.
            putLookedUp(m_street, address.street);
            putLookedUp(m_neighbourhood, address.neighbourhood);
            putLookedUp(m_city, address.city);
            // Trimming comes first so that a leading space does not use up one of the two
            // characters: " sp" becomes "SP".
            putLookedUp(m_state, address.state.trimmed().toUpper().left(2));
        },
        [this, stillAsked](std::exception_ptr error) {
            if (!stillAsked())
                return;
            try {
                std::rethrow_exception(error);
            } catch (const CepLookupException& failure) {
                AppNotice::info(this, failure.message());
            } catch (...) {
                AppNotice::info(this, QStringLiteral("Erro ao buscar CEP."));
            }
        });
}

// The trade name is the only field required here. An edit compares both sides as request bodies,
// so if only the e-mail changed, only its entry is sent; a new supplier sends the whole body.
void SupplierFormDialog::submit()
{
    const SupplierFormValues shown = values();
    const QString name = shown.name.trimmed();
    if (name.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Informe o nome fantasia do fornecedor."));
        return;
    }
    const SupplierApi& suppliers = readProvider(supplierApiProvider);
    if (m_supplier) {
        // The service takes a partial update: a value left alone is not written again.
        const QJsonObject body = changedEntries(m_opened.toBody(), shown.toBody());
        const QString id = jsonIdAsString(m_supplier->value(u"id")).value_or(QString());
        // The lambda holds copies of id and body, so it does not depend on this function's locals.
        // The API object is held by reference and has to outlive the save.
        m_saveAction->run([&suppliers, id, body] { return discardValue(suppliers.updateSupplier(id, body)); }, name);
    } else {
        const QJsonObject body = shown.toBody();
        m_saveAction->run([&suppliers, body] { return discardValue(suppliers.createSupplier(body)); }, name);
    }
}

std::shared_ptr<const bool> SupplierFormDialog::answerLost() const { return m_saveAction->answerLost(); }

// A missing or empty answer means the form was left without a confirmed save, and savedName then
// stays unset.
QCoro::Task<SupplierFormEnd> showSupplierFormDialog(QWidget* context, std::optional<QJsonObject> supplier)
{
    auto* dialog = new SupplierFormDialog(context, std::move(supplier));
    // Fetched before the dialog runs, because the dialog may be gone once the answer is in; the
    // shared pointer keeps the flag readable.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    auto running = runAppDialog(dialog, SupplierFormDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    SupplierFormEnd end;
    if (answer && !answer->toString().isEmpty())
        end.savedName = answer->toString();
    // A saved name takes precedence: if one save lost its answer and a second try succeeded, the
    // result is the name and not `unconfirmed`.
    end.unconfirmed = !end.savedName && *lost;
    co_return end;
}

} // namespace oravela

#include "moc_supplier_form_dialog.cpp"
