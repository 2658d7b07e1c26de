#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/procedures/models/procedure_form_values.h"
#include "features/procedures/procedure_form.h"

#include <QList>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppColorPickerField;
class AppSelectField;
class AppSwitch;
class AppTabBar;
class ColorSwatchButton;
class ProcedureCompositionPage;
class ProcedureConciergeSection;
class ProcedurePricingPage;
class SaveAction;

// The procedure form: "Geral", "Composição" and "Precificação" over one set of values, saved together by
// "Salvar", and the concierge's "Zurodivir" and "Formulários", which send each change at once. It loads the
// stock items, the pricing parameters and, for a stored procedure, its composition before "Salvar" is
// offered, so a save never replaces a composition it has not seen.
class ProcedureFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    ProcedureFormDialog(QWidget* context, ProcedureFormInputs inputs);
    ~ProcedureFormDialog() override;

    const ProcedureFormValues& values() const { return m_values; }
    bool isLoading() const { return m_loading; }
    // The id the saves go to: the stored procedure's, or the one a first create answered.
    const std::optional<QString>& savedId() const { return *m_savedId; }
    // Set once a save reached the service or lost its answer: the list behind is read again however the form is
    // left.
    std::shared_ptr<const bool> mayBeStored() const { return m_stored; }

private:
    void build();
    QWidget* buildGeneral();
    void buildFooter();
    QWidget* preConsultationBlock();
    void addSwitch(QVBoxLayout* column, AppSwitch*& toggle, const QString& title, const QString& subtitle,
        const QString& iconName = {});
    void load();
    void loaded();
    void showSubcategories();
    void showColor();
    void readGeneral();
    void save();

    ProcedureFormInputs m_inputs;
    ProcedureFormValues m_values;
    bool m_loading = true;
    std::shared_ptr<std::optional<QString>> m_savedId = std::make_shared<std::optional<QString>>();
    std::shared_ptr<bool> m_stored = std::make_shared<bool>(false);
    QStackedWidget* m_pages = nullptr;
    QWidget* m_loadingMark = nullptr;
    AppTabBar* m_tabs = nullptr;
    AppSwitch* m_active = nullptr;
    AppSwitch* m_online = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_duration = nullptr;
    QLineEdit* m_companionDuration = nullptr;
    AppSelectField* m_category = nullptr;
    QWidget* m_subcategories = nullptr;
    QList<ColorSwatchButton*> m_swatches;
    AppColorPickerField* m_colorField = nullptr;
    ProcedureCompositionPage* m_composition = nullptr;
    ProcedurePricingPage* m_pricing = nullptr;
    ProcedureConciergeSection* m_concierge = nullptr;
    ProcedureConciergeSection* m_formsConcierge = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
