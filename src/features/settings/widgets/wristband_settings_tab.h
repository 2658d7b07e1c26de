#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/data/record_card_content.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QLabel;

namespace oravela {

class DataCardList;
class PageScaffold;
class WristbandEmptyCard;

// Opens a print template in the print-template editor and ends when the user leaves it.
using PrintTemplateEditorOpener = std::function<QCoro::Task<>(QString templateId)>;

// "Pulseiras e etiquetas": the clinic's wristband and label templates. Administrators create one, make one
// the default (preselected when printing) and delete; with an editor given, they also open a template in
// it (the list reloads when they come back). Without one the tab offers no editing.
class WristbandSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit WristbandSettingsTab(PrintTemplateEditorOpener editor = {}, QWidget* parent = nullptr);
    ~WristbandSettingsTab() override;

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    bool isAdmin() const;
    bool isBusy() const { return m_busy; }
    RecordCardContent cardContent() const;

    void createAndEdit();
    void openEditor(const QString& templateId);
    void setDefault(const QJsonObject& printTemplate);
    void deleteTemplate(const QJsonObject& printTemplate);

private:
    void loaded(std::exception_ptr error);
    void redraw();
    void rebuildActions(bool admin, qsizetype count);
    void setBusy(bool busy);
    // Runs a write with the busy flag set, reloads after it and words its failure with `context`.
    void runWrite(QCoro::Task<> write, const QString& context);

    PrintTemplateEditorOpener m_editor;
    LoadState<JsonList> m_state;
    PageScaffold* m_scaffold = nullptr;
    DataCardList* m_cards = nullptr;
    WristbandEmptyCard* m_emptyCard = nullptr;
    QList<QWidget*> m_createButtons;
    std::optional<bool> m_shownAdmin;
    qsizetype m_shownCount = -1;
    bool m_busy = false;
};

} // namespace oravela
