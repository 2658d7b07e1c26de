#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QList>
#include <QPointer>

#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppDialogTitle;
class DialogActions;
class FormFieldGrid;

// The wide-window width of a form dialog: at least `baseWidth`, at most `cap`.
struct FormDialogSizing
{
    double baseWidth = 760;
    double cap = 1100;
    // A dialog of one column asking for this width (at most the window − 64, the whole window when
    // compact) instead of the wide-window rule above.
    std::optional<double> requestedWidth = {};
    // Of the window height (the whole height on compact windows).
    double heightFraction = 0.8;
};

// The form dialog of the system: a title row with a close button, the fields in a scrolling grid and the
// buttons below. 420 px wide; on wide windows 88 % of the window, at least `baseWidth` and at most `cap`;
// never wider than the window − 64; the whole window on compact windows. Fields pair up in two columns
// on wide windows. Sizes and layouts follow the window at once when it is resized.
class AppFormDialog : public AppDialog
{
    Q_OBJECT

public:
    using Sizing = FormDialogSizing;

    AppFormDialog(QWidget* context, const QString& title, Sizing sizing = {});
    // A ready title (ownership taken).
    AppFormDialog(QWidget* context, AppDialogTitle* title, Sizing sizing = {});

    AppDialogTitle* dialogTitle() const { return m_title; }
    FormFieldGrid* fields() const { return m_fields; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The buttons, usually a text button to cancel and a filled one to confirm (ownership taken).
    void setActions(QList<QPushButton*> actions);
    DialogActions* actions() const { return m_actions; }

    // Applies the sizes for the current window (called on show and whenever the window is resized).
    void updateSizing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build(AppDialogTitle* title);
    QWidget* hostWindow() const;

    Sizing m_sizing;
    AppDialogTitle* m_title = nullptr;
    FormFieldGrid* m_fields = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_layout = nullptr;
    DialogActions* m_actions = nullptr;
    QPointer<QWidget> m_host;
};

} // namespace oravela
