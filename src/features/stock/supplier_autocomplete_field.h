#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QCompleter;
class QLineEdit;
class QStringListModel;

namespace oravela {

class AppFieldFrame;

// The supplier entry of the stock forms: free text that suggests the clinic's supplier names (accents and
// case folded), lists them all on "Ver fornecedores" and opens the suppliers manager on "Gerenciar
// fornecedores". It deals in names only: the host is told the field's whole text after every change.
class SupplierAutocompleteField : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(const QString&)>;

    SupplierAutocompleteField(
        const QString& initialText, Changed onChange, const QString& label, QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* edit() const { return m_edit; }
    AppFieldFrame* frame() const { return m_frame; }
    // The suggestions as they would show now.
    QStringList suggestions() const;
    const QStringList& names() const { return m_names; }
    bool hasLoaded() const { return m_loaded; }

    void showAll();
    void openManager();

private:
    void load();
    void refreshSuggestions(bool popUp);
    void put(const QString& name);

    Changed m_onChange;
    QStringList m_names;
    bool m_showAll = false;
    bool m_loaded = false;
    // The names read at opening may answer after those read once the manager closed: only the newest count.
    int m_reading = 0;
    QLineEdit* m_edit = nullptr;
    AppFieldFrame* m_frame = nullptr;
    QStringListModel* m_model = nullptr;
    QCompleter* m_completer = nullptr;
};

} // namespace oravela
