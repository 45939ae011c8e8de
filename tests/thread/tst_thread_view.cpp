#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextTable>
#include <QWheelEvent>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

#include "Thread/ThreadScene.h"
#include "Thread/ThreadView.h"
#include "support/TemporaryHome.h"

using namespace Qt::StringLiterals;
using namespace nubble;

namespace {

const QString sample = uR"(# A title

Some **bold** words, `code` and a [link](https://example.org/a) in a line.

1. first
2. second
   - [x] inside
   ```sh
   echo "a"
     echo "b"
   ```

> A quote
> of two lines

| Name | Value |
|------|------:|
| one  | `1`   |
| two  | 2     |

---
The end, and <b>more</b> at http://example.org.
)"_s;

ThreadMessage question(const QString &text)
{
    return {ThreadMessage::Kind::Question, text, {}, {}};
}

ThreadMessage reply(const QString &text = {})
{
    return {ThreadMessage::Kind::Reply, text, {}, {}};
}

QString clipboard()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

class TestThreadView : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ThreadView> m_view;
    QRandomGenerator m_random{7};

    ThreadScene &scene() { return m_view->scene(); }
    ThreadLayout &layout() { return scene().layout(); }
    int rows() { return scene().rows().count(); }
    BlockDocument &document(int row) { return *layout().row(row).document; }

    // What the timer does, without waiting for it.
    void frame()
    {
        scene().takeIn();
        scene().takeIn(); // what was held back for a frame
    }
    void show(const QString &text)
    {
        m_view->clear();
        m_view->append(reply(text));
        frame();
    }
    QStringList rendered()
    {
        QStringList texts;
        for (int row = 0; row < rows(); ++row)
            texts.append(document(row).toPlainText());
        return texts;
    }
    // In the view; before the n-th character of a row.
    QPoint at(int row, int offset)
    {
        const QRectF rect = document(row).rects({offset, offset + 1}).value(0);
        return QPoint(qCeil(rect.left()), qRound(rect.center().y())) + layout().row(row).box.text
            + QPoint(0, layout().yOf(row));
    }
    QPoint at(const ThreadTarget &target)
    {
        return ThreadTargets::rects(layout(), target).value(0).center() + QPoint(0, layout().yOf(target.row));
    }
    void press(Qt::MouseButton button, const QPoint &point, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(m_view->viewport(), button, modifiers, point);
    }
    void drag(const QPoint &from, const QPoint &to)
    {
        press(Qt::LeftButton, from);
        QMouseEvent move(
            QEvent::MouseMove, to, m_view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_view->viewport(), &move);
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, to);
    }
    QString copied()
    {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier);
        return clipboard();
    }
    QList<ThreadTarget> targets()
    {
        QList<ThreadTarget> all;
        for (int row = 0; row < rows(); ++row)
            all += ThreadTargets::ofRow(scene().rows(), layout(), row);
        return all;
    }

    QPoint somewhere() { return {m_random.bounded(-20, 440), m_random.bounded(-20, 420)}; }
    QString some() { return sample.mid(m_random.bounded(400), m_random.bounded(600)); }
    void mouse(QEvent::Type type, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint point = somewhere();
        QMouseEvent event(type, point, point, button, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_view->viewport(), &event);
    }
    // What may happen to a view.
    QList<std::function<void()>> deeds()
    {
        return {
            [this] { m_view->append(question(some())); },
            [this] { m_view->append(reply(some())); },
            [this] { scene().rows().messageCount() > 0 ? m_view->appendText(some()) : m_view->clear(); },
            [this] { scene().rows().messageCount() > 0 ? m_view->setText(some()) : m_view->clear(); },
            [this] { m_view->finishLast(); },
            [this] { m_view->removeLast(); },
            [this] { m_random.bounded(4) == 0 ? m_view->clear() : m_view->scrollToEnd(); },
            [this] { scene().takeIn(); },
            [this] { m_view->resize(m_random.bounded(5) * 100, m_random.bounded(5) * 100); },
            [this] { m_view->setVisible(m_random.bounded(4) > 0); },
            [this] { m_view->setFooter(m_random.bounded(2) > 0 ? new QLabel(u"below"_s) : nullptr); },
            [this] { qDeleteAll(m_view->viewport()->findChildren<QLabel *>()); },
            [this] { scene().hover(somewhere()); },
            [this] { (void)scene().toolTipAt(somewhere()); },
            [this] { mouse(QEvent::MouseButtonPress); },
            [this] { mouse(QEvent::MouseButtonDblClick); },
            [this] { mouse(QEvent::MouseMove, Qt::NoButton); },
            [this] { mouse(QEvent::MouseButtonRelease); },
            [this] { (void)scene().focusNext(m_random.bounded(2) > 0 ? 1 : -1); },
            [this] { scene().scrollTo(m_random.bounded(3000)); },
            [this] { scene().selectAll(); },
            [this] { (void)ThreadPositions::text(scene().rows(), layout(), scene().selection()); },
            [this] { m_view->viewport()->grab(); }};
    }

private Q_SLOTS:
    void init()
    {
        m_view = std::make_unique<ThreadView>();
        m_view->resize(420, 400);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    }
    void cleanup() { m_view.reset(); }

    void showsMarkdown()
    {
        show(sample);
        const QStringList expected{
            u"A title"_s,
            u"Some bold words, code and a link in a line."_s,
            u"first"_s,
            u"second"_s,
            u"inside"_s,
            u"echo \"a\"\n  echo \"b\""_s,
            u"A quote of two lines"_s,
            u"\nName\nValue\none\n1\ntwo\n2\n"_s,
            u""_s,
            u"The end, and <b>more</b> at http://example.org."_s};
        QCOMPARE(rendered(), expected);
    }

    void partsOfATableStandBelowOneAnother()
    {
        show(
            u"> | a | b |\n> |---|---|\n"_s + u"> | `code` | some words |\n"_s.repeated(50)
            + u"> | much longer than the rows above it | c |\n"_s + u"> | c | d |\n"_s.repeated(40));
        QCOMPARE(rows(), 3);
        const QTextTable *first = document(0).table();
        const QTextTable *second = document(1).table();
        QCOMPARE(second->format().columnWidthConstraints(), first->format().columnWidthConstraints());
        QCOMPARE(
            document(2).table()->format().columnWidthConstraints(), first->format().columnWidthConstraints());
        QCOMPARE(first->rows() + second->rows() + document(2).table()->rows(), 92); // one header
        QCOMPARE(layout().row(1).box.text.y(), 0);
        for (const TextRange &span : document(1).codeSpans())
            QCOMPARE(document(1).toPlainText().mid(span.from, span.to - span.from), u"code"_s);
    }

    void streamedInPiecesIsWhatComesAtOnce()
    {
        show(sample);
        const QStringList whole = rendered();
        QRandomGenerator random(3);
        for (int round = 0; round < 10; ++round) {
            show({});
            for (qsizetype at = 0; at < sample.size();) {
                const qsizetype length = 1 + random.bounded(round < 3 ? 3 : 80);
                m_view->appendText(QStringView(sample).sliced(at).left(length));
                at += length;
                scene().takeIn();
                for (const auto &each : layout().shown())
                    QCOMPARE(layout().yOf(each.row + 1), each.y + layout().row(each.row).box.height);
            }
            m_view->finishLast();
            QCOMPARE(rendered(), whole);
        }
    }

    void keepsWhatIsTheSameInANewText()
    {
        show(sample);
        const qsizetype before = BlockDocument::importedCharacters();
        const auto *kept = &document(1);
        m_view->setText(sample);
        frame();
        QCOMPARE(BlockDocument::importedCharacters(), before);
        m_view->setText(QString(sample).replace(u"of two"_s, u"of some"_s));
        frame();
        QCOMPARE(&document(1), kept);
        QCOMPARE(document(6).toPlainText(), u"A quote of some lines"_s);
        m_view->setText(u"Short"_s);
        frame();
        QCOMPARE(rendered(), QStringList{u"Short"_s});
        m_view->removeLast();
        QCOMPARE(rows(), 0);
    }

    void holdsBackWhatMayTurnForAFrame()
    {
        const auto shown = [this](const QString &text) {
            m_view->appendText(text);
            scene().takeIn();
            return rendered().join(u'/');
        };
        show(u"Text\n\n"_s);
        QCOMPARE(shown(u"``"_s), u"Text"_s);
        QCOMPARE(shown(u"`"_s), u"Text/"_s); // a fence
        show(u"Text\n\n"_s);
        QCOMPARE(shown(u"| a | b |"_s), u"Text"_s);
        QCOMPARE(shown(u"\n|---|---|\n| c"_s), u"Text/\na\nb\n"_s);
        QCOMPARE(shown(u""_s), u"Text/\na\nb\nc\n\n"_s); // nothing more has come
        show(u"Text\n\n"_s);
        m_view->appendText(u"| a"_s);
        m_view->append(question(u"And?"_s)); // so nothing more comes
        QCOMPARE(rendered().join(u'/'), u"Text/| a/And?"_s);
    }

    void aFrameCostsTheSameHoweverLongTheReply_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("sample");
        QTest::newRow("paragraphs") << u""_s << u"Some **bold** words\nin two lines.\n\n"_s;
        QTest::newRow("list") << u""_s << u"- one\n  - two\n"_s;
        QTest::newRow("table") << u"|a|b|\n|-|-|\n"_s << u"|c|d|\n"_s;
        QTest::newRow("fence") << u"```\n"_s << u"code code\n"_s;
        QTest::newRow("line") << u""_s << u"words words "_s;
        QTest::newRow("lines") << u""_s << u"words words\n"_s;
        QTest::newRow("word") << u""_s << u"word"_s;
    }
    void aFrameCostsTheSameHoweverLongTheReply()
    {
        QFETCH(const QString, opening);
        QFETCH(const QString, sample);
        show(opening);
        const auto dearest = [&](qsizetype until) {
            m_view->appendText(sample.repeated(until / sample.size()));
            frame();
            qsizetype most = 0;
            for (int i = 0; i < 60; ++i) {
                const qsizetype before = BlockDocument::importedCharacters();
                m_view->appendText(sample.repeated(200 / sample.size()));
                scene().takeIn();
                most = std::max(most, BlockDocument::importedCharacters() - before);
            }
            return most;
        };
        const qsizetype early = dearest(200);
        const qsizetype late = dearest(400'000);
        QVERIFY2(late <= early * 3 / 2 + 2048, qPrintable(u"%1 then %2"_s.arg(early).arg(late)));
        QVERIFY(layout().documentCount() < 200);
    }

    void survivesWhatIsMeant_data()
    {
        QTest::addColumn<QString>("text");
        const auto add = [](const char *name, const QString &part, int times) {
            QTest::newRow(name) << part.repeated(times);
        };
        add("links", u"[a](http://b.c) "_s, 10'000);
        add("emphasis", u"*a**a*"_s, 40'000);
        add("one list", u"- a\n"_s, 40'000);
        add("deep list", u"+ "_s, 10'000);
        add("rows", u"|a|b|\n|---|---|\n|c|d|\n"_s, 4000);
        add("columns", u"|"_s.repeated(400) + u"\n"_s + u"|---"_s.repeated(399) + u"\n1|2\n"_s, 20);
        add("definitions", u"[a]: http://b\n[a]\n"_s, 5000);
        add("one word", u"x"_s, 200'000);
        add("accents", u"a\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301"_s,
            10'000);
        add("quotes", u">"_s, 50'000);
        add("brackets", u"["_s, 50'000);
        add("entities", u"&amp;&lt;&#8238;"_s, 2000);
        add("frames", u"\uFDD0a\uFDD1\uFFFC\u2029"_s, 5000);
        add("pictures", u"![a](b.png)"_s, 5000);
        add("nothing", QString(u'\0') + u"a\n"_s, 5000);
        add("directions", u"\u202Ea\u2066b "_s, 5000);
        add("half characters", QString(QChar(0xD83D)) + u"a"_s + QChar(0xDE00), 5000);
    }
    void survivesWhatIsMeant()
    {
        QFETCH(const QString, text);
        show({});
        const std::clock_t start = std::clock();
        for (qsizetype at = 0; at < text.size(); at += 5000) {
            m_view->appendText(QStringView(text).sliced(at).left(5000));
            scene().takeIn();
            if (at % 100'000 == 0)
                m_view->grab();
        }
        m_view->finishLast();
        scene().scrollTo(0);
        scene().scrollTo(layout().maximum() / 2);
        m_view->grab();
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        QVERIFY2(seconds < 20, qPrintable(QString::number(seconds))); // minutes or more, were there no bounds
    }

    void opensNoFileThatAReplyNames()
    {
        const TemporaryHome home;
        const QString path = home.write(u"picture.png"_s, "no picture");
        const int watch = ::inotify_init1(IN_NONBLOCK);
        ::inotify_add_watch(watch, qPrintable(path), IN_OPEN | IN_ACCESS);
        show(u"![the plan](%1) [![in](file://%1)](https://a.b) <img src='%1'>\n\n|![x](%1)|\n|---|\n"_s.arg(
            path));
        m_view->grab();
        QCOMPARE(rendered().first(), u"the plan in <img src='%1'>"_s.arg(path));
        char events[1024];
        QCOMPARE(::read(watch, events, sizeof events), -1);
        ::close(watch);
    }

    void linksLeadOnlyWhereTheyMay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("https") << u"[a](https://b.c/d?e=f)"_s << QUrl(u"https://b.c/d?e=f"_s);
        QTest::newRow("bare") << u"http://b.c"_s << QUrl(u"http://b.c"_s);
        QTest::newRow("mail") << u"[*a* b](mailto:a@b.c)"_s << QUrl(u"mailto:a@b.c"_s);
        QTest::newRow("bare mail") << u"to a@b.c"_s << QUrl(u"mailto:a@b.c"_s);
        QTest::newRow("in a table") << u"|a|\n|-|\n|[b](http://c.d)|"_s << QUrl(u"http://c.d"_s);
        for (const QString &bad :
             {u"javascript:alert(1)"_s, u"file:///etc/passwd"_s, u"vscode://a/b"_s, u"a.html"_s, u"//b.c"_s,
              u"data:text/html,a"_s, u"http:///a"_s, u"#a"_s})
            QTest::newRow(qPrintable(bad)) << u"[a](%1)"_s.arg(bad) << QUrl();
    }
    void linksLeadOnlyWhereTheyMay()
    {
        QFETCH(const QString, text);
        QFETCH(const QUrl, url);
        QSignalSpy activated(m_view.get(), &ThreadView::linkActivated);
        show(text);
        QCOMPARE(targets().size(), url.isEmpty() ? 0 : 1);
        if (url.isEmpty())
            return;
        const QPoint point = at(targets().first());
        QTest::mouseMove(m_view->viewport(), point);
        QTRY_COMPARE(m_view->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(scene().toolTipAt(point), shownLink(url));
        drag(point, point + QPoint(0, 60)); // which marks text
        QCOMPARE(activated.count(), 0);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(activated.value(0), QVariantList{url});
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QCOMPARE(activated.count(), 2);
    }

    void showsAddressesAsTheyAre()
    {
        const QUrl url(u"https://user:secret@b.c/%E2%80%AEgpj\u202Ea?"_s + u"x"_s.repeated(1000));
        const QString shown = shownLink(url);
        QVERIFY(shown.startsWith(u"https://user@b.c/"_s));
        QVERIFY(!shown.contains(u'\u202E'));
        QCOMPARE(shown.size(), 300);
    }

    void followsTheEndUntilTheUserScrollsUp()
    {
        QScrollBar *bar = m_view->verticalScrollBar();
        show(sample.repeated(10));
        QCOMPARE(bar->value(), bar->maximum());
        m_view->appendText(sample);
        frame();
        QCOMPARE(bar->value(), bar->maximum());
        const auto *jump = m_view->findChild<QAbstractButton *>();
        QVERIFY(!jump->isVisible());

        bar->setValue(bar->value() - 100);
        const auto top = layout().shown().front();
        m_view->appendText(sample.repeated(3));
        frame();
        QCOMPARE(layout().yOf(top.row), top.y);
        QVERIFY(jump->isVisible());
        bar->setValue(bar->maximum());
        m_view->appendText(sample);
        frame();
        QCOMPARE(bar->value(), bar->maximum());
        bar->setValue(0);
        QCOMPARE(layout().shown().front().row, 0);
        m_view->append(question(u"More?"_s));
        frame();
        QCOMPARE(bar->value(), bar->maximum());
    }

    void whatIsReadDoesNotSlip()
    {
        show(sample.repeated(300));
        scene().scrollTo(layout().maximum() / 2);
        for (int i = 0; i < 200; ++i) {
            const auto read = layout().shown().at(layout().shown().size() / 2);
            const int step = i < 100 ? -37 : 53;
            scene().scrollBy(step);
            QCOMPARE(layout().yOf(read.row), read.y - step);
        }
        m_view->resize(300, 400);
        const int row = layout().shown().front().row;
        m_view->resize(500, 400);
        QCOMPARE(layout().shown().front().row, row);
        QTest::keyClick(m_view.get(), Qt::Key_Home);
        QCOMPARE(layout().value(), 0);
        for (const int turn : {60, -120}) {
            QWheelEvent wheel({50, 50}, {50, 50}, {}, {0, turn}, {}, {}, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_view->viewport(), &wheel);
        }
        QCOMPARE(layout().value(), 60);
        QTest::keyClick(m_view.get(), Qt::Key_End);
        QVERIFY(layout().follows());
    }

    void theFooterScrollsBelowTheText()
    {
        show(sample.repeated(3));
        const int maximum = m_view->verticalScrollBar()->maximum();
        auto *dots = new QLabel(u"…"_s);
        dots->setFixedHeight(40);
        m_view->setFooter(dots);
        QVERIFY(m_view->verticalScrollBar()->maximum() >= maximum + 40);
        QVERIFY(m_view->viewport()->rect().contains(dots->geometry()));
        dots->setFixedHeight(90);
        QTRY_VERIFY(m_view->verticalScrollBar()->maximum() >= maximum + 90);
        m_view->setFooter(nullptr);
        QCOMPARE(m_view->verticalScrollBar()->maximum(), maximum);
        m_view->setFooter(dots);
        QVERIFY(dots->isVisible());
        QCOMPARE(dots->y(), layout().end() + RowBoxes::footerGap);
        delete dots;
        QCOMPARE(m_view->verticalScrollBar()->maximum(), maximum);
    }

    void copiesCodeAndRepliesAsTheyWereWritten()
    {
        QString code;
        for (int i = 0; i < 1000; ++i)
            code += u"  line *%1*\n"_s.arg(i);
        const QString text = u"Do:\n```sh\n%1```\nend"_s.arg(code);
        show(text);
        QCOMPARE(targets().size(), 1); // what is not finished cannot be copied whole
        m_view->finishLast();
        scene().scrollTo(0);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, at(targets().first()));
        QCOMPARE(clipboard(), code.chopped(1));
        scene().scrollToEnd();
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, at(targets().last()));
        QCOMPARE(clipboard(), text);
        show(u"> 1. a\n>    ```\n>    b\n>      c\n>    ```"_s);
        scene().activate(targets().first());
        QCOMPARE(clipboard(), u"b\n  c"_s);
    }

    void selectsWithTheMouse()
    {
        m_view->append(question(u"One two three"_s));
        m_view->append(reply(u"Some **bold** words\n\n1. first\n2. second\n\n|a|b|\n|-|-|\n|c|d|\n"_s));
        frame();
        drag(at(0, 4), at(2, 4));
        QCOMPARE(copied(), u"two three\n\nSome bold words\n\n1. firs"_s);
        const QClipboard *all = QGuiApplication::clipboard();
        QCOMPARE(all->text(QClipboard::Selection), all->supportsSelection() ? copied() : QString());
        drag(at(1, 8), at(1, 0) - QPoint(100, 0));
        QCOMPARE(copied(), u"Some bol"_s);
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, at(1, 6));
        QCOMPARE(copied(), u"bold"_s);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, at(1, 6));
        QCOMPARE(copied(), u"Some bold words"_s);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, at(0, 1));
        QCOMPARE(copied(), u""_s);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(0, 8));
        QVERIFY(copied().startsWith(u"ne two"_s));
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(copied(), u"One two three\n\nSome bold words\n\n1. first\n2. second\n\na\tb\nc\td"_s);
        show(u"```\nfirst line\nsecond line\n```"_s);
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, at(0, 13));
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, at(0, 13));
        QCOMPARE(copied(), u"second line"_s);
        m_view->grab(); // painting it
    }

    void partsThatContinueAreCopiedAsOne()
    {
        for (const QString &text : {u"some words "_s.repeated(900), u"some words\n"_s.repeated(900)}) {
            show(text);
            scene().selectAll();
            QVERIFY(rows() > 2);
            QCOMPARE(copied(), text.trimmed().replace(u'\n', u' '));
            show(u"```\n"_s + text);
            scene().selectAll();
            QCOMPARE(copied().trimmed(), text.trimmed());
        }
    }

    void aPartOfAWordIsFoundWithinTheOtherWayOfWriting()
    {
        show(u"שלום watcher עולם"_s);
        const auto rects = [this](int from, int to) { return document(0).rects({from, to}); };
        const QRectF word = rects(5, 12).value(0);
        QCOMPARE(rects(5, 6).value(0).left(), word.left());
        QVERIFY(rects(5, 6).value(0).width() < word.width() / 2);
        QCOMPARE(rects(2, 7).size(), 2);
    }

    void drawsWhatStandsBesideTheText()
    {
        const auto isDrawn = [this](const QRect &rect) {
            const QImage all = m_view->viewport()->grab(rect).toImage();
            for (int y = 0; y < all.height(); ++y)
                for (int x = 0; x < all.width(); ++x)
                    if (all.pixel(x, y) != all.pixel(0, 0))
                        return true;
            return false;
        };
        const auto besideRow = [&](int row, bool onTheRight) {
            const RowBox &box = layout().row(row).box;
            const int from = onTheRight ? box.text.x() + qCeil(document(row).textWidth()) + 2 : 10;
            const int to = onTheRight ? m_view->viewport()->width() - 10 : box.text.x() - 2;
            return isDrawn({from, layout().yOf(row), to - from, box.height});
        };
        for (const bool isRightToLeft : {false, true}) {
            QString text = u"a\n> a\n\n- a\n1. a\n- [ ] a\n- [x] a\n"_s;
            show(isRightToLeft ? text.replace(u'a', u'\u0627').replace(u"[x\u0627"_s, u"[x"_s) : text);
            QVERIFY(!besideRow(0, isRightToLeft));
            for (int row = 1; row < rows(); ++row)
                QVERIFY2(
                    besideRow(row, isRightToLeft) && !besideRow(row, !isRightToLeft),
                    qPrintable(QString::number(row)));
            const int middle = layout().row(rows() - 1).box.copyReply.center().x();
            QCOMPARE(middle > m_view->viewport()->width() / 2, isRightToLeft);
        }

        const auto changes = [this](const auto &change) {
            const QImage before = m_view->grab().toImage();
            change();
            return m_view->grab().toImage() != before;
        };
        show(u"[a](http://b.c)\n```\nb\n```"_s);
        QVERIFY(changes([&] { scene().selectAll(); }));
        QVERIFY(changes([&] { scene().focus(targets().first()); }));
        QVERIFY(changes([&] { m_view->finishLast(); }));
        scene().focus(std::nullopt);
        const QImage before = m_view->grab().toImage();
        QVERIFY(changes([&] { scene().activate(targets().at(1)); }));
        QTRY_COMPARE(m_view->grab().toImage(), before);

        QImage picture(1000, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        m_view->append({ThreadMessage::Kind::Question, u"Short"_s, picture, u"a caption"_s});
        const RowBox &box = layout().row(rows() - 1).box;
        QCOMPARE(box.picture.size(), QSize(200, 4));
        QCOMPARE(box.panel.right(), box.picture.right());
        QVERIFY(box.panel.left() > 200);
        QVERIFY(isDrawn(box.caption.translated(0, layout().yOf(rows() - 1))));
    }

    void selectsWithTheKeyboard()
    {
        show(u"One two\n\nthree *four*\n\nfive"_s);
        const auto key = [this](Qt::Key which, Qt::KeyboardModifiers more = {}) {
            QTest::keyClick(m_view.get(), which, Qt::ShiftModifier | more);
        };
        key(Qt::Key_Right);
        QCOMPARE(copied(), u"O"_s);
        key(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(copied(), u"One "_s);
        key(Qt::Key_End);
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        QCOMPARE(copied(), u"One two\n\nt"_s);
        key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(copied(), u"One two\n\nthree four\n\nfive"_s);
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_Left);
        QCOMPARE(copied(), u"One two\n\nthree four"_s);
        for (int i = 0; i < 11; ++i)
            key(Qt::Key_Left);
        QCOMPARE(copied(), u"One two"_s);
        key(Qt::Key_Up);
        QCOMPARE(copied(), u""_s);
        show(u"line\n\n"_s.repeated(40));
        scene().scrollTo(0);
        for (int i = 0; i < 30; ++i)
            key(Qt::Key_Down);
        const int row = scene().selection().cursor.row;
        QVERIFY(row > 20 && layout().yOf(row) < 400);
    }

    void aSelectionSurvivesStreaming()
    {
        show(u"First\n\nSecond part"_s);
        drag(at(0, 2), at(1, 6));
        m_view->appendText(u" and *more*\n\nThird"_s);
        frame();
        QCOMPARE(copied(), u"rst\n\nSecond"_s);
        m_view->setText(u"First\n\nSe"_s);
        frame();
        QCOMPARE(copied(), u"rst\n\nSe"_s);
        m_view->setText(u"F"_s);
        frame();
        (void)copied();
        m_view->clear();
        QCOMPARE(copied(), u""_s);
    }

    void bearsThatWhatIsBeingMarkedGoes()
    {
        for (const bool all : {false, true}) {
            m_view->append(question(u"Stays"_s));
            m_view->append(reply(sample));
            m_view->finishLast();
            frame();
            scene().hover(at(targets().last()));
            press(Qt::LeftButton, at(rows() - 1, 2));
            scene().focus(targets().last());
            all ? m_view->clear() : m_view->removeLast();
            QMouseEvent move(QEvent::MouseMove, QPointF(90, 90), QPointF(), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_view->viewport(), &move);
            QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, QPoint(90, 90));
            QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(m_view.get(), Qt::Key_Return);
            m_view->grab();
            QVERIFY(u"Stays"_s.contains(copied()));
        }
    }

    void bearsAnythingInAnyOrder()
    {
        const QList<std::function<void()>> all = deeds();
        const QList<Qt::Key> keys{Qt::Key_Left, Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Home,
                                  Qt::Key_End,  Qt::Key_Return, Qt::Key_PageUp, Qt::Key_PageDown};
        QAccessibleInterface *document = QAccessible::queryAccessibleInterface(m_view.get());
        QSet<QAccessible::Id> known; // as assistive technology holds on to what it has been told
        for (int i = 0; i < 4000; ++i) {
            all.at(m_random.bounded(all.size()))();
            const auto modifiers = m_random.bounded(2) > 0 ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::keyClick(m_view.get(), keys.at(m_random.bounded(keys.size())), modifiers);
            if (QAccessibleInterface *row = document->child(m_random.bounded(12))) {
                known.insert(QAccessible::uniqueId(row));
                if (QAccessibleInterface *part = row->child(m_random.bounded(3)))
                    known.insert(QAccessible::uniqueId(part));
            }
            (void)document->focusChild();
            for (const QAccessible::Id id : std::as_const(known)) {
                QAccessibleInterface *each = QAccessible::accessibleInterface(id);
                if (i % 10 > 0 || !each || !each->isValid())
                    continue;
                (void)each->text(QAccessible::Name);
                (void)each->rect();
                (void)each->state();
                (void)each->role();
                if (QAccessibleTextInterface *text = each->textInterface())
                    text->setSelection(0, m_random.bounded(-5, 200), m_random.bounded(-5, 200));
            }
        }
    }

    void everythingIsCopiedAsItWasWrittenWhenItIsVeryLong()
    {
        const QString text = sample.repeated(200);
        show(text);
        const qsizetype before = BlockDocument::importedCharacters();
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(copied(), text);
        QVERIFY(BlockDocument::importedCharacters() - before < 5000);
        scene().select({{3, 0}, {rows() - 2, 0}});
        QVERIFY(copied().startsWith(u"second\n"_s) && copied().endsWith(u"---"_s));
        scene().select({{300, 0}, {1900, 0}});
        m_view->setText(u"Short"_s);
        QCOMPARE(copied(), u""_s);
    }

    void dragsOverAnEdgeScroll()
    {
        show(sample.repeated(5));
        press(Qt::LeftButton, at(rows() - 1, 3));
        QMouseEvent move(QEvent::MouseMove, QPointF(50, -80), QPointF(), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_view->viewport(), &move);
        QTRY_COMPARE(scene().selection().cursor.row, 0);
        m_view->hide(); // the release never comes
        QTest::qWait(100);
        QCOMPARE(layout().documentCount(), std::size_t(0));
    }

    void theMenuCopiesAndGoesWithTheView()
    {
        show(u"[a](http://b.c) d"_s);
        const auto menu = [this] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at(targets().first()), QPoint(50, 50));
            QCoreApplication::sendEvent(m_view->viewport(), &event);
            return m_view->findChild<QMenu *>();
        };
        QVERIFY(!menu()->actions().first()->isEnabled());
        menu()->actions().at(1)->trigger();
        QCOMPARE(clipboard(), u"http://b.c"_s);
        m_view->findChild<QMenu *>()->actions().last()->trigger();
        menu()->actions().first()->trigger();
        m_view.reset();
    }

    void tabGoesThroughWhatCanBeClickedAndOut()
    {
        QWidget window;
        QWidget before(&window);
        auto *view = new ThreadView(&window);
        QWidget after(&window);
        before.setFocusPolicy(Qt::StrongFocus);
        after.setFocusPolicy(Qt::StrongFocus);
        view->resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        view->append(reply(u"[a](http://a.b)\n\n"_s + u"text\n\n"_s.repeated(300) + u"```\ncode\n```\n"_s));
        view->finishLast();
        view->scene().scrollTo(0);
        const auto key = [&](Qt::Key which) { QTest::keyClick(QApplication::focusWidget(), which); };
        const auto row = [&] { return view->scene().focused() ? view->scene().focused()->row : -1; };
        before.setFocus();
        QList<int> forward;
        key(Qt::Key_Tab);
        view->verticalScrollBar()->setValue(100);
        const QImage ringed = view->grab().toImage(); // above what fades
        for (const int y : {2, ringed.height() - 3})
            QVERIFY(ringed.pixelColor(150, y).blue() > 180);
        view->scene().scrollTo(0);
        for (; view->hasFocus(); key(Qt::Key_Tab))
            forward.append(row());
        QCOMPARE(forward, (QList{-1, 0, 301, 301}));
        QCOMPARE(QApplication::focusWidget(), &after);
        QVERIFY(view->scene().layout().yOf(301) < 200);
        QList<int> backward;
        for (key(Qt::Key_Backtab); view->hasFocus(); key(Qt::Key_Backtab))
            backward.append(row());
        QCOMPARE(backward, (QList{301, 301, 0}));
        QCOMPARE(QApplication::focusWidget(), &before);
    }

    void assistiveTechnologyReadsItAndHearsOfAnEnd()
    {
        QSignalSpy activated(m_view.get(), &ThreadView::linkActivated);
        show(sample);
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(m_view.get());
        QCOMPARE(view->role(), QAccessible::Document);
        QCOMPARE(view->childCount(), rows());
        QCOMPARE(view->child(0)->role(), QAccessible::Heading);
        QCOMPARE(view->child(3)->role(), QAccessible::ListItem);
        QCOMPARE(view->child(3)->text(QAccessible::Name), u"2. second"_s);
        QCOMPARE(view->indexOfChild(view->child(3)), 3);
        QAccessibleTextInterface *text = view->child(5)->textInterface();
        QCOMPARE(text->text(0, 8), u"echo \"a\""_s);
        for (const int wrong : {-5, 5000}) {
            text->setSelection(0, wrong, 3);
            text->scrollToSubstring(wrong, wrong);
            QVERIFY(text->characterRect(wrong).isValid());
            (void)copied();
        }
        QAccessibleInterface *link = view->child(1)->child(0);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), u"link"_s);
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(activated.count(), 1);
        view->child(5)->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(clipboard().startsWith(u"echo"_s));
        const QPoint middle = view->child(rows() - 1)->rect().center();
        QCOMPARE(view->childAt(middle.x(), middle.y()), view->child(rows() - 1));
        m_view->append(question(u"Why?"_s));
        m_view->append(reply(u"Because *it* is"_s));
        frame();
        QCOMPARE(view->childCount(), rows());
        m_view->finishLast();
        QCOMPARE(view->child(rows())->role(), QAccessible::Notification);
        QCOMPARE(view->child(rows())->text(QAccessible::Name), u"Because it is"_s);
        QAccessibleInterface *last = view->child(rows() - 1);
        m_view->clear();
        QVERIFY(!last->isValid());
        QCOMPARE(view->childCount(), 0);
    }

    void keepsNothingLaidOutWhileItIsHidden()
    {
        show(sample.repeated(20));
        QVERIFY(layout().documentCount() > 0);
        m_view->hide();
        QCOMPARE(layout().documentCount(), std::size_t(0));
        m_view->appendText(u"\n\nmore"_s);
        QTest::qWait(50);
        QCOMPARE(layout().documentCount(), std::size_t(0));
        m_view->show();
        QTRY_COMPARE(document(rows() - 1).toPlainText(), u"more"_s);
    }

    void paintsOnceAFrameHoweverMuchArrives()
    {
        show(u"text "_s);
        QCoreApplication::processEvents();
        QSignalSpy changed(&scene(), &ThreadScene::changed);
        for (int i = 0; i < 1000; ++i)
            m_view->appendText(u"word "_s);
        QTRY_VERIFY(changed.count() > 0);
        QCOMPARE(changed.count(), 1);
        QTRY_VERIFY(document(rows() - 1).toPlainText().endsWith(u"word"_s));
        m_view->appendText(u"\n\n| a |"_s); // is held back for a frame
        QTRY_COMPARE(document(rows() - 1).toPlainText(), u"| a |"_s);
    }
};

QTEST_MAIN(TestThreadView)
#include "tst_thread_view.moc"
