#pragma once

#include <QFrame>
#include <QStringList>

class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace oravela {

// The item form's "Nomes Alternativos": other names the item went by on suppliers' invoices, one field
// each, removable, with "Adicionar nome". Starts folded.
class StockAlternateNamesSection : public QFrame
{
    Q_OBJECT

public:
    StockAlternateNamesSection(const QStringList& names, QWidget* parent = nullptr);

    QStringList names() const;
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QList<QLineEdit*> fields() const { return m_fields; }

Q_SIGNALS:
    void edited();

private:
    void render();
    void updateHeader();

    QStringList m_names;
    bool m_expanded = false;
    QToolButton* m_header = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<QLineEdit*> m_fields;
};

} // namespace oravela
