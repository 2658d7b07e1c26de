#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QPlainTextEdit;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppSwitch;
class BusyButtonIcon;
class ErrorState;

// A tab of the record settings that loads the stored settings and saves them with its own "Salvar". Until a
// load succeeded the form is not shown and cannot be saved, so defaults never overwrite what is stored; a
// failed load says why and offers "Tentar novamente".
class RecordSettingsTab : public QWidget
{
    Q_OBJECT

public:
    bool hasLoaded() const { return m_loaded; }
    bool isSaving() const { return m_saving; }
    QPushButton* saveButton() const { return m_save; }

protected:
    explicit RecordSettingsTab(QWidget* parent = nullptr);

    // The form's column, above the "Salvar" row.
    QVBoxLayout* form() const { return m_form; }
    // Reads the stored settings into the form; throws when they cannot be read.
    virtual QCoro::Task<> fetch() = 0;
    // Sends the form; throws on failure.
    virtual QCoro::Task<> send() = 0;
    virtual QString savedNotice() const = 0;
    // What a refused load (403) says instead of offering a retry; empty: a refusal is retried like any failure.
    virtual QString refusalText() const { return {}; }
    // The words before the reason of a failed load.
    virtual QString loadFailureContext() const { return QStringLiteral("Não foi possível carregar as configurações"); }
    void load();
    // The save button's words for what the tab shows now, or no button at all (empty).
    void setSaveLabel(const QString& label);
    // Gives the save button an icon, turned into a ring while saving in place of the "Salvando…" label.
    void setSaveIcon(const QString& icon);
    // While saving, a small ring stands in place of the save button's label (instead of "Salvando…").
    void setSaveRingInPlaceOfLabel();
    // Where the save button stands on its row: at the end (the default) or at the start.
    void setSaveAtStart(bool atStart);
    // A button that puts a variable's token where the cursor is (at the end without one).
    QPushButton* variableButton(QPlainTextEdit* field, const QList<std::pair<QString, QString>>& variables);

private:
    QCoro::Task<> runLoad();
    QCoro::Task<> runSave();
    void redraw();

    QStackedWidget* m_pages;
    ErrorState* m_error;
    QVBoxLayout* m_form;
    QPushButton* m_save;
    QHBoxLayout* m_saveRow = nullptr;
    BusyButtonIcon* m_saveBusy = nullptr;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_saving = false;
    QString m_saveLabel = QStringLiteral("Salvar");
};

} // namespace oravela
