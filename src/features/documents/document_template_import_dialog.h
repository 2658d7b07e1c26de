#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/documents/models/template_import.h"

#include <QSet>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace oravela {

class AppSwitch;
class BusyButtonIcon;
struct ChosenFile;

// Turns the clinic's own prescription and exam-request PDFs into templates: the service reads each file
// into blocks, the user reviews, names and picks them, and the dialog creates the templates in the system
// folder and type of their kind. Answers how many it created.
class DocumentTemplateImportDialog : public AppDialog
{
    Q_OBJECT

public:
    enum class Step { intro, reading, review };

    // ModalAnswers key; the answer is the number created (int).
    static inline const QString dialogKey = QStringLiteral("document_template_import");

    DocumentTemplateImportDialog(QWidget* context, JsonList folders, JsonList documentTypes);

    Step step() const { return m_step; }
    bool isSaving() const { return m_saving; }
    const QList<ImportedTemplateBlock>& blocks() const { return m_blocks; }
    // Checks or unchecks a block and renames it, as its row does.
    void setSelected(int index, bool selected);
    void setName(int index, const QString& name);
    void setOneTemplatePerItem(bool on);
    QPushButton* createButton() const { return m_create; }

    void chooseFiles();
    void create();
    // Escape and the window's close leave as the close button does.
    void reject() override;

    // How many templates were created; 0 when none was confirmed but some may be stored (answers lost);
    // nothing when none was created.
    static QCoro::Task<std::optional<int>> show(QWidget* context, JsonList folders, JsonList documentTypes);

private:
    QCoro::Task<> readFiles();
    QCoro::Task<> runCreate();
    QWidget* buildIntro();
    QWidget* buildReading();
    QWidget* buildReview();
    void showStep(Step step);
    void redrawReview();
    void refreshFooter();
    void finish();

    JsonList m_folders;
    JsonList m_types;
    Step m_step = Step::intro;
    QList<ImportedTemplateBlock> m_blocks;
    QSet<QString> m_hashes;
    QStringList m_filesRead;
    bool m_oneEach = true;
    bool m_saving = false;
    int m_created = 0;
    // A create whose answer was lost: templates may be stored though none was confirmed.
    bool m_mayHaveCreated = false;
    // One action per template of the last try: the same templates sent again after lost answers keep their keys.
    QList<TemplateToSave> m_tried;
    QList<WriteAction> m_writes;

    QLabel* m_subtitle = nullptr;
    QToolButton* m_close = nullptr;
    QStackedWidget* m_steps = nullptr;
    QLabel* m_readingLabel = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_rowsHost = nullptr;
    AppSwitch* m_switch = nullptr;
    QLabel* m_switchHint = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_more = nullptr;
    QPushButton* m_create = nullptr;
    BusyButtonIcon* m_createRing = nullptr;
};

} // namespace oravela
