#pragma once

#include "features/patients/services/cep_lookup_result.h"

#include <QObject>
#include <QPointer>

class QLineEdit;

namespace oravela {

// The fields of an address block that a postcode fills.
struct PostcodeTargets
{
    QLineEdit* street = nullptr;
    QLineEdit* neighbourhood = nullptr;
    QLineEdit* city = nullptr;
    QLineEdit* state = nullptr;
};

// What the fields hold after a postcode answer: each part the answer names replaces the typed one; a part
// it leaves empty keeps what was typed, so an incomplete answer never blanks a city or a state.
CepLookupResult mergePostcodeAnswer(const CepLookupResult& typed, const CepLookupResult& answer);

// The postcode rule of every address block (patient form, clinic and profile addresses, self-registration):
// a CEP of eight digits looks the address up (typed, pasted, or on lookUp() for Enter), and the answer
// fills the targets by mergePostcodeAnswer only while the CEP field still holds the digits it was asked for;
// an answer for a CEP the user has since changed is dropped, and so is its failure.
class PostcodeAutofill : public QObject
{
    Q_OBJECT

public:
    // The fields belong to the block that owns the autofill (its `parent`).
    PostcodeAutofill(QLineEdit* cep, PostcodeTargets targets, QObject* parent);

    // Looks the CEP shown now up; nothing unless it holds exactly eight digits.
    void lookUp();
    // Puts a stored CEP into the field without looking it up.
    void putStoredCep(const QString& text);
    bool isLookingUp() const { return m_running > 0; }

Q_SIGNALS:
    void lookingUpChanged(bool lookingUp);
    // The lookup's own message (not found, too slow, service error) for the CEP still shown.
    void lookupFailed(const QString& message);

private:
    void apply(const QString& digits, const CepLookupResult& answer);
    void finishOne();

    QPointer<QLineEdit> m_cep;
    PostcodeTargets m_targets;
    int m_running = 0;
    bool m_quiet = false;
};

} // namespace oravela
