#pragma once

#include "core/json/json_read.h"
#include "core/time/debouncer.h"
#include "features/home/models/palette_sections.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace oravela {

class AuthNotifier;
class BusySpinner;
class PaletteRowButton;

// The search palette over the whole window: task shortcuts, "Ir para" and the service's results for
// what is typed (300 ms after the last key), driven by the arrows, Enter and Escape. Choosing a row
// closes it and goes to the row's page; a click outside or Escape closes it. Each opening starts empty.
class GlobalSearchPalette : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cardWidth = 560;
    static constexpr int fadeInMs = 150;

    // Opens over the window of `context`.
    static GlobalSearchPalette* open(QWidget* context);
    ~GlobalSearchPalette() override;

    int highlight() const { return m_highlight; }
    bool isLoading() const { return m_loading; }
    QString bodyMessage() const;
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit GlobalSearchPalette(QWidget* window);
    void buildCard();
    void fadeIn();
    void onChanged();
    void run(const QString& text);
    void failed(const QString& text, std::exception_ptr error);
    void render();
    void renderList(const QList<PaletteSection>& sections);
    void showMessage(const QString& message, bool offerSupport);
    void moveHighlight(int step);
    // The keys bring the highlighted row into view; the pointer only marks the row it is over.
    void setHighlight(int index, bool reveal);
    void activate(int index);
    void askSupport();
    void place();
    QString trimmedQuery() const;

    AuthNotifier& m_auth;
    QWidget* m_card = nullptr;
    QLineEdit* m_field = nullptr;
    BusySpinner* m_spinner = nullptr;
    QToolButton* m_clear = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_support = nullptr;
    QWidget* m_messageBox = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_footer = nullptr;
    QList<PaletteRowButton*> m_rowButtons;
    Debouncer m_debounce { std::chrono::milliseconds(300) };
    JsonList m_groups;
    bool m_loading = false;
    QString m_error;
    int m_highlight = 0;
};

} // namespace oravela
