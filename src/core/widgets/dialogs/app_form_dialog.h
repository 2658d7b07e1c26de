#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QList>
#include <QPointer>

#include <optional>

class QHBoxLayout;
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
    // With `requestedWidth`: what windows below the wide breakpoint ask instead (a form too crowded at the
    // window's whole width less the margins).
    std::optional<double> narrowWidth = {};
    // Of the window height (the whole height on compact windows).
    double heightFraction = 0.8;
    // With `requestedWidth`: wide windows still pair fields up (two columns), as without it.
    bool twoColumnsWhenWide = false;
};

// Every create/edit form: title, scrolling fields, buttons. Its size comes from the application window
// (see DialogMetrics) and is recomputed on every resize, so a form stays usable from a phone-sized window
// to a wide monitor; wide windows get two columns of fields.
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

    // A fixed-width column left of the fields (ownership taken). It shows only on wide windows and while
    // wanted; the dialog grows by its width and the gap, within the window's limits.
    void setSidePanel(QWidget* panel);
    void setSidePanelWanted(bool wanted);
    QWidget* sidePanel() const { return m_sidePanel; }
    // The window the dialog opens over is wide (from AppBreakpoints::wideFrom).
    bool opensOverWideWindow() const { return m_wideWindow; }

Q_SIGNALS:
    // The window crossed the wide breakpoint.
    void wideWindowChanged(bool wide);
    // The window crossed the compact breakpoint.
    void compactWindowChanged(bool compact);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build(AppDialogTitle* title);
    QWidget* hostWindow() const;
    void applySizing(bool hostResized);
    // The height the scrolled content asks for at a dialog width.
    int contentWidthFor(int dialogWidth) const;
    int contentHeightFor(int dialogWidth) const;

    Sizing m_sizing;
    AppDialogTitle* m_title = nullptr;
    FormFieldGrid* m_fields = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_body = nullptr;
    QWidget* m_sidePanel = nullptr;
    bool m_sidePanelWanted = false;
    bool m_wideWindow = false;
    bool m_compactWindow = false;
    DialogActions* m_actions = nullptr;
    QPointer<QWidget> m_host;
};

} // namespace oravela
