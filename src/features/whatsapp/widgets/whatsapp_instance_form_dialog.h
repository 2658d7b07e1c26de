#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/whatsapp/models/whatsapp_instance_form.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppSegmentedBar;
class FormFieldGrid;
class SaveAction;

struct WhatsAppInstanceFormInputs
{
    // The clinic's active units.
    JsonList offeredUnits;
    // The number edited; none adds one.
    std::optional<QJsonObject> record;
    // Creates or updates the number with the form's map; the dialog closes once it succeeded, with its answer.
    std::function<QCoro::Task<QJsonObject>(QJsonObject payload)> save;
};

// Adds or edits a WhatsApp number: nickname, number, provider (Evolution API, Meta or Suri) with that
// provider's settings, and the units it serves. The first broken rule shows as a notice and the dialog stays
// open; the save runs inside the dialog, which keeps everything typed (tokens too) when the service refuses.
// Tokens are never shown: an empty token field keeps the one stored.
class WhatsAppInstanceFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("whatsapp_instance_form");

    WhatsAppInstanceFormDialog(QWidget* context, WhatsAppInstanceFormInputs inputs);
    ~WhatsAppInstanceFormDialog() override;

    bool isEditing() const { return m_inputs.record.has_value(); }
    // What the fields hold now.
    WhatsAppInstanceFormState state() const;
    const QString& provider() const { return m_provider; }
    void chooseProvider(const QString& provider);
    QLineEdit* field(const QString& objectName) const;
    QCheckBox* consentBox() const { return m_consent; }
    QCheckBox* unitBox(const QString& unitId) const { return m_unitBoxes.value(unitId); }
    QPushButton* saveButton() const { return m_saveButton; }
    const std::optional<QJsonObject>& savedAnswer() const { return m_answer; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* addLine(FormFieldGrid* grid, const QString& name, const QString& label, const QString& text,
        const QString& hint, bool ownRow);
    void addProviderRow();
    QWidget* buildMetaSection();
    QWidget* buildSuriSection();
    QWidget* buildEvolutionSection();
    QWidget* buildUnitsSection();
    // A provider's own fields, under the box that says where to find them and its webhook address.
    FormFieldGrid* providerSection(
        const QString& name, QStringView webhookKey, const QStringList& guide, const QString& missingWebhook);
    QWidget* guideBox(const QStringList& lines, const QString& webhook, const QString& missing);
    QLineEdit* addToken(FormFieldGrid* grid, const QString& name, const QString& label, const QString& hint);
    void showProviderSections();
    void showProviderInfo();
    void toggleUnit(const QString& unitId, bool ticked);
    void save();
    // The save's answer, kept for the caller once the dialog closes.
    static QCoro::Task<> keepAnswer(QPointer<WhatsAppInstanceFormDialog> dialog, QCoro::Task<QJsonObject> saving);

    WhatsAppInstanceFormInputs m_inputs;
    WhatsAppInstanceFormState m_opening;
    QString m_provider;
    QStringList m_unitIds;
    std::optional<QJsonObject> m_answer;
    QHash<QString, QLineEdit*> m_lines;
    QHash<QString, QCheckBox*> m_unitBoxes;
    QList<FormFieldGrid*> m_innerGrids;
    AppSegmentedBar* m_providerBar = nullptr;
    QWidget* m_metaSection = nullptr;
    QWidget* m_suriSection = nullptr;
    QWidget* m_evolutionSection = nullptr;
    QCheckBox* m_consent = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Shows the form; answers the service's answer to the save, nothing when the form was closed otherwise.
QCoro::Task<std::optional<QJsonObject>> showWhatsAppInstanceForm(QWidget* context, WhatsAppInstanceFormInputs inputs);

// "Evolution API, Meta API Oficial ou Suri": what tells the three connections apart.
QCoro::Task<> showWhatsAppProviderInfo(QWidget* context);

} // namespace oravela
