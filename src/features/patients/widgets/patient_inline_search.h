#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLineEdit;

namespace oravela {

class BusySpinner;
class PatientResultList;
class PatientSearch;

// The empty patient field of wide windows: a search box with the matches in a panel under it. Up and
// Down move through the matches, Enter takes the highlighted one, Escape closes the panel. Choosing
// empties the box.
class PatientInlineSearch : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelMaxWidth = 460;

    PatientInlineSearch(const QString& label, bool autofocus, QWidget* parent = nullptr);
    ~PatientInlineSearch() override;

Q_SIGNALS:
    void chosen(const QJsonObject& patient);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The panel floats in the window: a search put away (another tab) takes it along.
    void hideEvent(QHideEvent* event) override;

private:
    // The open panel's list; null while the panel is closed.
    PatientResultList* openList() const;
    bool handleKey(int key);
    void openPanel();
    void closePanel();
    void placePanel();
    // Places the open panel again by the field, hidden while the field is scrolled out of sight.
    void followEdit();
    void refresh();
    void choose(const QJsonObject& patient);
    QString emptyMessage() const;

    PatientSearch* m_search;
    QLineEdit* m_edit;
    BusySpinner* m_spinner;
    QAction* m_searchIcon;
    QPointer<QFrame> m_panel;
    PatientResultList* m_list = nullptr;
    bool m_autofocus;
};

} // namespace oravela
