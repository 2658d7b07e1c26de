#pragma once

#include <QWidget>

class QAction;
class QCompleter;
class QLineEdit;
class QStringListModel;

namespace oravela {

class AppFieldFrame;

// The "Banco" field of the bank account form: free text with suggestions from the Brazilian banks
// ("code - name"), matched ignoring case and accents; "Ver bancos" lists them all. Any text is a valid bank
// name: every edit and every pick is reported through textChanged.
class BankSelectField : public QWidget
{
    Q_OBJECT

public:
    explicit BankSelectField(
        const QString& bankName, const QString& label = QStringLiteral("Banco"), QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* edit() const { return m_edit; }
    QAction* showAllAction() const { return m_showAll; }
    QCompleter* completer() const { return m_completer; }
    // The suggestions offered now.
    QStringList suggestions() const;

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    void suggest(bool showAll);

    QLineEdit* m_edit;
    AppFieldFrame* m_frame;
    QAction* m_showAll;
    QStringListModel* m_suggestions;
    QCompleter* m_completer;
};

} // namespace oravela
