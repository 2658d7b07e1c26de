#pragma once

#include "features/fiscal/models/fiscal_settings.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class AppSwitchRow;
class BusySpinner;
class FormFieldGrid;
class LookupFill;
struct CepLookupResult;

// The fiscal profile's fields, section by section: issuer data, the IBS/CBS codes, the fiscal address and
// the invoice's customization. What is shown and required follows the provider chosen here (not the saved
// one); hidden fields keep and send what they hold. A CEP of eight digits looks the address up once, and
// the answer fills only fields empty or still holding an earlier answer, and only while that CEP is still in
// the field.
class FiscalProfileForm : public QWidget
{
    Q_OBJECT

public:
    explicit FiscalProfileForm(QWidget* parent = nullptr);
    ~FiscalProfileForm() override;

    // Every field and choice from `profile`, the defaults where it has no value.
    void fill(const std::optional<FiscalProfile>& profile);
    // The profile to save (without id and name).
    FiscalProfile profile() const;
    // Shows the messages of the fields shown; true when they are all valid.
    bool validate();
    void setLocked(bool locked);

    const QString& chosenProvider() const { return m_provider; }
    // The text field saved under `key`, or null.
    QLineEdit* textField(const QString& key) const { return m_texts.value(key); }
    bool isLookingUpCep() const { return m_cepLookups > 0; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* addText(const QString& key, const QString& label);
    AppSwitchRow* addSwitch(const QString& title, const QString& subtitle);
    void buildChoices();
    void buildSwitches();
    void setValidators();
    void updateLabels();
    void arrange();
    FormFieldGrid* addSection(QVBoxLayout* column, const QString& title, const QString& text = {});
    void lookUpCep();
    void finishCepLookup();
    void applyCep(const QString& digits, const CepLookupResult& address);

    QHash<QString, QLineEdit*> m_texts;
    QHash<QString, AppFieldFrame*> m_frames;
    QPlainTextEdit* m_observacoes = nullptr;
    QPlainTextEdit* m_template = nullptr;
    AppSelectField* m_providerField = nullptr;
    AppSelectField* m_regimeField = nullptr;
    AppSelectField* m_regEspField = nullptr;
    AppSelectField* m_piscofinsField = nullptr;
    AppSwitchRow* m_reter = nullptr;
    AppSwitchRow* m_issRetido = nullptr;
    AppSwitchRow* m_autoDraft = nullptr;
    AppSwitchRow* m_hospital = nullptr;
    AppSwitchRow* m_email = nullptr;
    AppSwitchRow* m_whatsapp = nullptr;
    QWidget* m_serviceCodeMenu = nullptr;
    // The CEP field's end: a search mark, or a small spinner while a lookup runs.
    QLabel* m_cepSearch = nullptr;
    BusySpinner* m_cepSpinner = nullptr;
    QString m_provider = QStringLiteral("nacional");
    QString m_taxRegime = QStringLiteral("simples");
    int m_regEspTrib = 0;
    QString m_piscofins = QStringLiteral("08");
    QString m_lastCep;
    int m_cepLookups = 0;
    bool m_filling = false;
    bool m_twoColumns = false;
    QWidget* m_store;
    LookupFill* m_fill;
    QPointer<QWidget> m_content;
    QList<FormFieldGrid*> m_grids;
};

} // namespace oravela
