#pragma once

#include "core/json/json_read.h"
#include "core/time/debouncer.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QAction;
class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace oravela {

class AppFieldFrame;

// How a search field finds and shows its options.
struct TissSearchOptions
{
    std::function<QCoro::Task<JsonList>(QString text)> search;
    std::function<QString(const QJsonObject&)> optionLabel;
    // A second line under an option's title, when it gives one.
    std::function<QString(const QJsonObject&)> optionSubtitle {};
    // The text committed into the field when an option is chosen; the option's title when unset.
    std::function<QString(const QJsonObject&)> selectedLabel {};
    // Offers the clear button (while a value is committed); Enter on the emptied field does the same.
    bool clearable = false;
    QString label {};
    QString hint {};
    QString helper {};
    bool dense = false;
};

// Search as you type over one source of options (TISS terms, ANS operators). What is typed is only a query:
// the value changes when an option is picked, and focus leaving with a half-typed query restores the picked
// value's text. A pause of 300 ms after the last
// keystroke asks the source once, for two characters or more; an answer is shown only while its text is
// still the latest typed.
class TissSearchField : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto searchPause = std::chrono::milliseconds(300);

    explicit TissSearchField(TissSearchOptions options, QWidget* parent = nullptr);
    ~TissSearchField() override;

    // The text of the current value; a field being edited keeps the typing.
    void setValueText(const QString& text);
    QString committedText() const { return m_committed; }
    void setErrorText(const QString& error);

    QLineEdit* input() const { return m_input; }
    AppFieldFrame* frame() const { return m_frame; }
    QCompleter* optionsPopup() const { return m_completer; }
    // The options on offer now (empty while the list is closed).
    const JsonList& offered() const { return m_offered; }
    void choose(const QJsonObject& option);
    void clear();

Q_SIGNALS:
    void selected(const QJsonObject& option);
    void cleared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed(const QString& text);
    void search(QString query);
    void offer(const JsonList& options);
    void refreshTrailing();

    TissSearchOptions m_options;
    QString m_valueText;
    QString m_committed;
    QString m_latestQuery;
    Debouncer m_pause;
    JsonList m_offered;
    QLineEdit* m_input;
    AppFieldFrame* m_frame;
    QAction* m_clear;
    QAction* m_searchIcon;
    QStandardItemModel* m_model;
    QCompleter* m_completer;
};

} // namespace oravela
