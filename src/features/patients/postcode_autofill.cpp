/*
 * Watches a postcode input, asks lookupCep() for the address and writes the answer into the target
 * fields. Typing and direct calls both go through lookUp(), so several requests can be under way
 * together, and m_running counts them. Each reply carries the digits it was asked for, which are
 * compared with the field again before anything is filled or told.
 */
#include "features/patients/postcode_autofill.h"

#include "core/async/while_alive.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/lookup_fill.h"
#include "features/patients/services/cep_lookup_service.h"

#include <QLineEdit>

namespace oravela {

namespace {

QString postcodeDigits(const QLineEdit* cep) { return cep ? AppMasks::strip(cep->text().trimmed()) : QString(); }

} // namespace

PostcodeAutofill::PostcodeAutofill(QLineEdit* cep, PostcodeTargets targets, QObject* parent)
    : QObject(parent)
    , m_cep(cep)
    , m_targets(targets)
    , m_fill(new LookupFill(this))
{
    connect(cep, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString digits = AppMasks::strip(text);
        // Under the once rule, deleting the last digit and typing it again gives the digits
        // already in m_lastTyped and stops here, since seven digits never replace it.
        if (m_quiet || digits.size() != 8 || (m_oncePerPostcode && digits == m_lastTyped))
            return;
        m_lastTyped = digits;
        lookUp();
    });
}

void PostcodeAutofill::putStoredCep(const QString& text)
{
    // The textChanged handler runs during the call below and returns at once while this flag is
    // set.
    m_quiet = true;
    setMaskedText(m_cep, text);
    m_quiet = false;
}

void PostcodeAutofill::lookUp()
{
    const QString digits = postcodeDigits(m_cep);
    if (digits.size() != 8)
        return;
    // Overlapping lookups count as one busy period: going from 0 to 1 emits true, and finishOne()
    // emits false only when the count is back at 0.
    if (m_running++ == 0)
        Q_EMIT lookingUpChanged(true);
    whileAlive(
        this, lookupCep(digits),
        [this, digits](const CepLookupResult& answer) {
            // Counted down before the answer is judged, so one dropped as outdated still ends the
            // busy state.
            finishOne();
            apply(digits, answer);
        },
        [this, digits](std::exception_ptr error) {
            finishOne();
            try {
                std::rethrow_exception(error);
            } catch (const CepLookupException& failure) {
                // A newer postcode may have taken this place meanwhile; it must stay remembered.
                if (m_lastTyped == digits)
                    m_lastTyped.clear();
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
    m_fill->put(m_targets.street, answer.street);
    m_fill->put(m_targets.neighbourhood, answer.neighbourhood);
    m_fill->put(m_targets.city, answer.city);
    // Brings the state to at most two capital letters: " sp" becomes "SP".
    m_fill->put(m_targets.state, answer.state.trimmed().toUpper().left(2));
}

} // namespace oravela

#include "moc_postcode_autofill.cpp"
