#pragma once

#include "features/settings/models/address_map.h"

#include <QJsonValue>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace oravela {

class BusySpinner;
class PostcodeAutofill;

// The address block of a form: CEP, street, number, complement, neighbourhood, city and state, filled from
// the postcode as soon as the CEP has eight digits (or on Enter in it), by the postcode rule every address
// block shares. It starts from what the service holds (a map, one line of text or nothing) and keeps what
// is typed for as long as it lives; its owner reads buildAddress() when it saves.
class AddressFields : public QWidget
{
    Q_OBJECT

public:
    explicit AddressFields(const QJsonValue& stored, QWidget* parent = nullptr);

    // What a save sends: the stored map with the parts the user changed; nothing at all for an untouched
    // blank block.
    std::optional<QJsonObject> buildAddress() const { return buildAddressMapOver(m_stored, m_opened, values()); }
    AddressValues values() const;
    bool isLookingUp() const;

    QLineEdit* cep() const { return m_cep; }
    QLineEdit* street() const { return m_street; }
    QLineEdit* number() const { return m_number; }
    QLineEdit* complement() const { return m_complement; }
    QLineEdit* neighborhood() const { return m_neighborhood; }
    QLineEdit* city() const { return m_city; }
    QLineEdit* state() const { return m_state; }

private:
    QWidget* addRow();
    QLineEdit* addField(QWidget* row, int share, const QString& label, const char* name, const QString& text);
    void addCep(QWidget* row);

    QJsonValue m_stored;
    AddressValues m_opened;
    QLineEdit* m_cep = nullptr;
    QLineEdit* m_street = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_complement = nullptr;
    QLineEdit* m_neighborhood = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_state = nullptr;
    BusySpinner* m_spinner = nullptr;
    PostcodeAutofill* m_postcode = nullptr;
};

} // namespace oravela
