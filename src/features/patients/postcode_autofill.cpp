#include "features/patients/postcode_autofill.h"

#include "core/async/while_alive.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "features/patients/services/cep_lookup_service.h"

#include <QLineEdit>

namespace oravela {

namespace {

QString postcodeDigits(const QLineEdit* cep) { return cep ? AppMasks::strip(cep->text().trimmed()) : QString(); }

} // namespace

CepLookupResult mergePostcodeAnswer(const CepLookupResult& typed, const CepLookupResult& answer)
{
    const auto pick = [](const QString& found, const QString& kept) { return found.isEmpty() ? kept : found; };
    return CepLookupResult { pick(answer.street, typed.street), pick(answer.neighbourhood, typed.neighbourhood),
        pick(answer.city, typed.city), pick(answer.state.trimmed().toUpper().left(2), typed.state) };
}

PostcodeAutofill::PostcodeAutofill(QLineEdit* cep, PostcodeTargets targets, QObject* parent)
    : QObject(parent)
    , m_cep(cep)
    , m_targets(targets)
{
    connect(cep, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_quiet && AppMasks::strip(text).size() == 8)
            lookUp();
    });
}

void PostcodeAutofill::putStoredCep(const QString& text)
{
    m_quiet = true;
    setMaskedText(m_cep, text);
    m_quiet = false;
}

void PostcodeAutofill::lookUp()
{
    const QString digits = postcodeDigits(m_cep);
    if (digits.size() != 8)
        return;
    if (m_running++ == 0)
        Q_EMIT lookingUpChanged(true);
    whileAlive(
        this, lookupCep(digits),
        [this, digits](const CepLookupResult& answer) {
            finishOne();
            apply(digits, answer);
        },
        [this, digits](std::exception_ptr error) {
            finishOne();
            try {
                std::rethrow_exception(error);
            } catch (const CepLookupException& failure) {
                if (postcodeDigits(m_cep) == digits)
                    Q_EMIT lookupFailed(failure.message());
            } catch (...) {
                reportUnexpectedError(std::current_exception());
            }
        });
}

void PostcodeAutofill::finishOne()
{
    if (--m_running == 0)
        Q_EMIT lookingUpChanged(false);
}

void PostcodeAutofill::apply(const QString& digits, const CepLookupResult& answer)
{
    // The user may have typed another CEP meanwhile: only the CEP shown fills the address.
    if (postcodeDigits(m_cep) != digits)
        return;
    const auto text = [](const QLineEdit* edit) { return edit ? edit->text() : QString(); };
    const CepLookupResult typed { text(m_targets.street), text(m_targets.neighbourhood), text(m_targets.city),
        text(m_targets.state) };
    const CepLookupResult merged = mergePostcodeAnswer(typed, answer);
    const auto put = [](QLineEdit* edit, const QString& value) {
        if (edit && edit->text() != value)
            edit->setText(value);
    };
    put(m_targets.street, merged.street);
    put(m_targets.neighbourhood, merged.neighbourhood);
    put(m_targets.city, merged.city);
    put(m_targets.state, merged.state);
}

} // namespace oravela

#include "moc_postcode_autofill.cpp"
