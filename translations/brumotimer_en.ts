<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AthletesScreen</name>
    <message>
        <source>選手用画面 - BrumoTimerQv</source>
        <translation>Athletes&apos; screen - BrumoTimerQv</translation>
    </message>
    <message>
        <source>選手を待っています</source>
        <translation>Waiting for the athlete</translation>
    </message>
    <message>
        <source>RJ 指数</source>
        <translation>RJ index</translation>
    </message>
    <message>
        <source>順位 %1 / %2</source>
        <translation>Rank %1 / %2</translation>
    </message>
    <message>
        <source>順位 -</source>
        <translation>Rank -</translation>
    </message>
    <message>
        <source>本日の最高 %1 %2</source>
        <translation>Today&apos;s best %1 %2</translation>
    </message>
    <message>
        <source>残り %1 秒 (%2 回)</source>
        <translation>%1 s left (jumps: %2)</translation>
    </message>
</context>
<context>
    <name>CCommDlg</name>
    <message>
        <source>装置が未接続です。装置を接続してからＯＫボタンを押してください</source>
        <translation>The device is not connected. Connect the device, then press the OK button</translation>
    </message>
    <message>
        <source>被験者番号：</source>
        <translation>Subject no.:</translation>
    </message>
    <message>
        <source>被験者名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>被験者体重(kg)：</source>
        <translation>Weight (kg):</translation>
    </message>
    <message>
        <source>試技番号：</source>
        <translation>Trial no.:</translation>
    </message>
    <message>
        <source>測定回数：</source>
        <translation>Jumps:</translation>
    </message>
    <message>
        <source>抜重キャンセル時間(ms)：</source>
        <translation>Unweight cancel (ms):</translation>
    </message>
    <message>
        <source>滞空時間のグラフレンジ：</source>
        <translation>Flight time range:</translation>
    </message>
    <message>
        <source>跳躍高のグラフレンジ：</source>
        <translation>Jump height range:</translation>
    </message>
    <message>
        <source>パワーのグラフレンジ：</source>
        <translation>Power range:</translation>
    </message>
    <message>
        <source>オートスケール</source>
        <translation>Auto scale</translation>
    </message>
    <message>
        <source>マニュアル</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>～</source>
        <translation>~</translation>
    </message>
    <message>
        <source>現在値の表示：</source>
        <translation>Current value:</translation>
    </message>
    <message>
        <source>フォントサイズ：</source>
        <translation>Font size:</translation>
    </message>
    <message>
        <source>全測定跳躍高の表示：</source>
        <translation>All jump heights:</translation>
    </message>
    <message>
        <source>統計情報の表示：</source>
        <translation>Statistics:</translation>
    </message>
    <message>
        <source>自動次計測：</source>
        <translation>Auto next:</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>あり</source>
        <translation>On</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>被験者番号が正しくありません。</source>
        <translation>The subject number is not valid.</translation>
    </message>
    <message>
        <source>被験者名が正しくありません。</source>
        <translation>The subject name is not valid.</translation>
    </message>
    <message>
        <source>被験者体重(kg)が正しくありません。</source>
        <translation>The subject weight (kg) is not valid.</translation>
    </message>
    <message>
        <source>被験者試技番号が正しくありません。</source>
        <translation>The trial number is not valid.</translation>
    </message>
    <message>
        <source>測定回数が正しくありません。(1 &lt;= x &lt;= 10)</source>
        <translation>The number of jumps is not valid. (1 &lt;= x &lt;= 10)</translation>
    </message>
    <message>
        <source>滞空時間のグラフレンジが正しくありません。</source>
        <translation>The flight time graph range is not valid.</translation>
    </message>
    <message>
        <source>跳躍高のグラフレンジが正しくありません。</source>
        <translation>The jump height graph range is not valid.</translation>
    </message>
    <message>
        <source>パワーのグラフレンジが正しくありません。</source>
        <translation>The power graph range is not valid.</translation>
    </message>
    <message>
        <source>現在値のフォントサイズが正しくありません。</source>
        <translation>The font size of the current value is not valid.</translation>
    </message>
    <message>
        <source>グラフも現在値も表示対象になっていません。</source>
        <translation>Neither a graph nor the current value is chosen to be shown.</translation>
    </message>
    <message>
        <source>統計情報のフォントサイズが正しくありません。</source>
        <translation>The font size of the statistics is not valid.</translation>
    </message>
    <message>
        <source>抜重キャンセル時間(ms)が正しくありません。</source>
        <translation>The unweighting cancel time (ms) is not valid.</translation>
    </message>
    <message>
        <source>条件設定ダイアログ</source>
        <translation>Measurement Conditions</translation>
    </message>
    <message>
        <source>全跳躍高のフォントサイズが正しくありません。</source>
        <translation>The font size of all heights is not valid.</translation>
    </message>
    <message>
        <source>被験者名が入力されていません。</source>
        <translation>The subject name is empty.</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>計測結果の読み込み(&amp;R)...</source>
        <translation>&amp;Read Results...</translation>
    </message>
    <message>
        <source>計測結果ファイルを読み込みます。</source>
        <translation>Reads a results file.</translation>
    </message>
    <message>
        <source>計測結果の保存(&amp;S)...</source>
        <translation>&amp;Save Results...</translation>
    </message>
    <message>
        <source>計測結果をファイルに保存します。</source>
        <translation>Saves the results to a file.</translation>
    </message>
    <message>
        <source>アプリケーションの終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>アプリケーションを終了し、ファイルの保存を指示</source>
        <translation>Quits the application, asking to save the results</translation>
    </message>
    <message>
        <source>条件設定ダイアログ...(&amp;C)</source>
        <translation>Measurement &amp;Conditions...</translation>
    </message>
    <message>
        <source>計測条件を設定します。</source>
        <translation>Sets the measurement conditions.</translation>
    </message>
    <message>
        <source>次計測 (Enter/F12)</source>
        <translation>Next Jump (Enter/F12)</translation>
    </message>
    <message>
        <source>次の跳躍を計測します。</source>
        <translation>Measures the next jump.</translation>
    </message>
    <message>
        <source>やり直し (Space/F1)</source>
        <translation>Redo (Space/F1)</translation>
    </message>
    <message>
        <source>最後の跳躍を計測し直します。</source>
        <translation>Measures the last jump again.</translation>
    </message>
    <message>
        <source>バージョン情報 BrumoTimerQv(&amp;A)...</source>
        <translation>&amp;About BrumoTimerQv...</translation>
    </message>
    <message>
        <source>プログラム情報、バージョン、著作権を表示します。</source>
        <translation>Shows the program information, version and copyright.</translation>
    </message>
    <message>
        <source>バージョン情報 BrumoTimerQv</source>
        <translation>About BrumoTimerQv</translation>
    </message>
    <message>
        <source>BrumoTimerQv バージョン %1</source>
        <translation>BrumoTimerQv version %1</translation>
    </message>
    <message>
        <source>ToolBar表示(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>ツール バーの表示/非表示を切り替えます。</source>
        <translation>Shows or hides the toolbar.</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>設定(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>標準</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>レディ</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>保存しました: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>新しい計測(&amp;N)</source>
        <translation>&amp;New Series</translation>
    </message>
    <message>
        <source>新しい計測を始めます。</source>
        <translation>Begins a new series.</translation>
    </message>
    <message>
        <source>やり直しの取り消し(&amp;U)</source>
        <translation>&amp;Undo Redo</translation>
    </message>
    <message>
        <source>最後のやり直しで捨てた跳躍を元に戻します。</source>
        <translation>Takes back the jump the last redo discarded.</translation>
    </message>
    <message>
        <source>跳躍を待っています (%1 / %2 回目)</source>
        <translation>Waiting for the jump (%1 of %2)</translation>
    </message>
    <message>
        <source>滞空中 (%1 / %2 回目)</source>
        <translation>In the air (%1 of %2)</translation>
    </message>
    <message>
        <source>計測が終わりました。保存してください (%1 回)</source>
        <translation>Series complete. Please save it (jumps: %1)</translation>
    </message>
    <message>
        <source>番号%1</source>
        <translation>No. %1</translation>
    </message>
    <message>
        <source>設定ファイルはまだありません。条件設定の OK で作ります: %1</source>
        <translation>No settings file yet. OK in the conditions dialog makes it: %1</translation>
    </message>
    <message>
        <source>サーバーへ送信待ち: %1 件</source>
        <translation>Waiting for the server: %1</translation>
    </message>
    <message>
        <source>結果ファイルの被験者名は「%1」になります。名前全体はライブラリとファイルの注記行に残ります。</source>
        <translation>The result file holds the name as &quot;%1&quot;; the whole name is kept in the library and in a comment line of the file.</translation>
    </message>
    <message>
        <source>履歴(&amp;H)...</source>
        <translation>&amp;History...</translation>
    </message>
    <message>
        <source>選手ごとの計測の履歴と傾向を表示します。</source>
        <translation>Shows each athlete&apos;s series over time and the trend.</translation>
    </message>
    <message>
        <source>パワーの式(&amp;P)</source>
        <translation>&amp;Power formula</translation>
    </message>
    <message>
        <source>パワー (W) を跳躍高と体重からこの式で求めます。</source>
        <translation>Estimates power (W) from the jump height and the body weight by this formula.</translation>
    </message>
    <message>
        <source>自動で計測を開始しました。</source>
        <translation>Armed automatically.</translation>
    </message>
    <message>
        <source>自動で計測を開始(&amp;A)</source>
        <translation>&amp;Arm automatically</translation>
    </message>
    <message>
        <source>しない (Enter で開始)</source>
        <translation>Off (Enter arms)</translation>
    </message>
    <message>
        <source>着地のすぐ後</source>
        <translation>At once after the landing</translation>
    </message>
    <message>
        <source>着地の 1 秒後</source>
        <translation>1 s after the landing</translation>
    </message>
    <message>
        <source>着地の 2 秒後</source>
        <translation>2 s after the landing</translation>
    </message>
    <message>
        <source>着地の 3 秒後</source>
        <translation>3 s after the landing</translation>
    </message>
    <message>
        <source>着地の 5 秒後</source>
        <translation>5 s after the landing</translation>
    </message>
    <message>
        <source>着地の 10 秒後</source>
        <translation>10 s after the landing</translation>
    </message>
    <message>
        <source>着地の後、次の跳躍の計測を自動で開始します。</source>
        <translation>Arms the next jump by itself after each landing.</translation>
    </message>
    <message>
        <source>開始するときに音を鳴らす</source>
        <translation>Sound when armed</translation>
    </message>
    <message>
        <source>%1 秒後に自動で計測を開始します (%2 / %3 回目)</source>
        <translation>Arming in %1 s (jump %2 of %3)</translation>
    </message>
    <message>
        <source>連続跳躍 (リバウンド ジャンプ)(&amp;B)</source>
        <translation>Re&amp;bound jumps</translation>
    </message>
    <message>
        <source>着地のたびに次の跳躍をすぐに計測し、接地時間と RJ 指数を求めます。</source>
        <translation>Arms the next jump at each landing and gives the contact time and the RJ index.</translation>
    </message>
    <message>
        <source>次の計測から連続跳躍です。</source>
        <translation>Rebound jumps from the next series.</translation>
    </message>
    <message>
        <source>次の計測から 1 回ずつの跳躍です。</source>
        <translation>Single jumps from the next series.</translation>
    </message>
    <message>
        <source>レポートの書き出し(&amp;R)...</source>
        <translation>Export &amp;report...</translation>
    </message>
    <message>
        <source>表示中の計測をレポート (PDF) に書き出します。</source>
        <translation>Writes the series on the screen as a report (PDF).</translation>
    </message>
    <message>
        <source>書き出しました: %1</source>
        <translation>Written: %1</translation>
    </message>
    <message>
        <source>表計算ファイルへの書き出し(&amp;E)...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>表示中の計測を CSV (UTF-8) または Excel ブックに書き出します。</source>
        <translation>Writes the series on the screen as CSV (UTF-8) or an Excel workbook.</translation>
    </message>
    <message>
        <source>印刷(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>表示中の計測のレポートを印刷します。</source>
        <translation>Prints the report of the series on the screen.</translation>
    </message>
    <message>
        <source>印刷プレビュー(&amp;V)...</source>
        <translation>Print pre&amp;view...</translation>
    </message>
    <message>
        <source>印刷されるレポートを表示します。</source>
        <translation>Shows the report as it will print.</translation>
    </message>
    <message>
        <source>計測中のため開きませんでした: %1</source>
        <translation>Not opened while measuring: %1</translation>
    </message>
    <message>
        <source>COM%1 の装置が応答しなくなりました。戻るのを待っています…</source>
        <translation>The device on COM%1 stopped answering; waiting for it to come back…</translation>
    </message>
    <message>
        <source>装置が接続されていません (COM%1)</source>
        <translation>No device connected (COM%1)</translation>
    </message>
    <message>
        <source>前の選手の計測結果を保存しています。</source>
        <translation>Saving the last athlete&apos;s results.</translation>
    </message>
    <message>
        <source>残り %1 秒 (%2 回)</source>
        <translation>%1 s left (jumps: %2)</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>装置が未接続です。装置を接続してから、もう一度実行してください (ports で一覧を確認できます)</source>
        <translation>The device is not connected. Connect it and run the command again (ports lists the serial ports).</translation>
    </message>
    <message>
        <source>%1 は既にあります。置き換えるには --force を付けてください。</source>
        <translation>%1 exists already. Add --force to replace it.</translation>
    </message>
    <message>
        <source>%1 件のうち %2 件がないか変わっています。</source>
        <translation>%2 of %1 files are missing or changed.</translation>
    </message>
    <message>
        <source>取り込み: %1 件を追加、%2 件は登録済み、%3 件は読めませんでした。</source>
        <translation>Import: %1 added, %2 known already, %3 could not be read.</translation>
    </message>
    <message>
        <source>番号 %1 は別の名前で登録されています。この番号の計測結果は取り込みません。</source>
        <translation>Subject %1 is recorded under another name. Its series are not taken.</translation>
    </message>
    <message>
        <source>計測した %1 回の跳躍は記録に残っています (%2)。brumotimer-cli recover --out FILE で結果ファイルに書き出せます。</source>
        <translation>The jumps measured (%1) are kept in the journal (%2). brumotimer-cli recover --out FILE writes them into a result file.</translation>
    </message>
    <message>
        <source>次計測 %1 / %2</source>
        <translation>Next jump %1 / %2</translation>
    </message>
    <message>
        <source>: Enter で計測、r Enter でやり直し、q Enter で終了</source>
        <translation>: Enter measures, r Enter redoes, q Enter ends</translation>
    </message>
    <message>
        <source>復元する計測結果はありません。</source>
        <translation>There is no series to recover.</translation>
    </message>
    <message>
        <source>装置から %1 秒応答がないため、計測を終えます。</source>
        <translation>The device has said nothing for %1 s; the run ends.</translation>
    </message>
    <message>
        <source>サーバーのライブラリは用意できています (二重の記録 %1 件をまとめました)。</source>
        <translation>The library on the server is ready (%1 series recorded twice were folded).</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>滞空時間</source>
        <translation>Flight time</translation>
    </message>
    <message>
        <source>跳躍高</source>
        <translation>Jump height</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>標準偏差</source>
        <translation>Std. deviation</translation>
    </message>
    <message>
        <source>最大値</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>最大値位置</source>
        <translation>Maximum at</translation>
    </message>
    <message>
        <source>最小値</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>最小値位置</source>
        <translation>Minimum at</translation>
    </message>
    <message>
        <source>COM%1 の装置が応答しなくなりました。</source>
        <translation>The device on COM%1 stopped answering.</translation>
    </message>
    <message>
        <source>テストのセッション %1 はありません。</source>
        <translation>There is no testing session %1.</translation>
    </message>
    <message>
        <source>(被験者はステーションの手元の写しから調べました)</source>
        <translation>(the subject from the station&apos;s local copy)</translation>
    </message>
    <message>
        <source>(ステーションの手元の写しを読みました)</source>
        <translation>(read from the station&apos;s local copy)</translation>
    </message>
    <message>
        <source>ライブラリを読めないため、番号 %1 を設定ファイルの名前と体重で計測します。</source>
        <translation>The library cannot be read: number %1 is measured under the settings file&apos;s name and weight.</translation>
    </message>
    <message>
        <source>ライブラリを読めないため、テストのセッション %1 を確かめずに記録します。</source>
        <translation>The library cannot be read: the series is recorded under testing session %1 unchecked.</translation>
    </message>
    <message>
        <source>%1 番 %2 (試技 %3)</source>
        <translation>No. %1 %2 (trial %3)</translation>
    </message>
    <message>
        <source>: Enter で計測、r やり直し、n 次の選手、p 前の選手、a 欠席、g N 番号へ、q 終了</source>
        <translation>: Enter to measure, r to redo, n next athlete, p previous athlete, a absent, g N to athlete N, q to end</translation>
    </message>
    <message>
        <source>ライブラリを開けないため、テスト日を始められません。</source>
        <translation>The library cannot be opened, so the testing day cannot begin.</translation>
    </message>
    <message>
        <source>g のあとに選手の番号を書いてください。</source>
        <translation>Write the athlete&apos;s number after g.</translation>
    </message>
</context>
<context>
    <name>CompareChart</name>
    <message>
        <source>跳躍 (回目)</source>
        <translation>Jump (no.)</translation>
    </message>
</context>
<context>
    <name>DateText</name>
    <message>
        <source>yyyy/MM/dd</source>
        <translation>yyyy-MM-dd</translation>
    </message>
</context>
<context>
    <name>DropProfileChart</name>
    <message>
        <source>最適な台の高さ %1 cm (RSI %2)</source>
        <translation>Best box height %1 cm (RSI %2)</translation>
    </message>
    <message>
        <source>ドロップジャンプがありません</source>
        <translation>No drop jumps</translation>
    </message>
    <message>
        <source>RSI (跳躍高 m ÷ 接地時間 s)</source>
        <translation>RSI (height m ÷ contact s)</translation>
    </message>
    <message>
        <source>跳躍高 (cm)</source>
        <translation>Jump height (cm)</translation>
    </message>
</context>
<context>
    <name>DropProfileView</name>
    <message>
        <source>ドロップジャンプ・プロファイル</source>
        <translation>Drop-jump profile</translation>
    </message>
    <message>
        <source>ドロップジャンプ・プロファイル:</source>
        <translation>Drop-jump profile:</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>領域が不足しています。</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>計測開始時刻が不正です。</source>
        <translation>The start time is not valid.</translation>
    </message>
    <message>
        <source>被験者番号が不正です。</source>
        <translation>The subject number is not valid.</translation>
    </message>
    <message>
        <source>設定文字列が文字長０です。</source>
        <translation>The text is empty.</translation>
    </message>
    <message>
        <source>被験者体重(kg)が不正です。</source>
        <translation>The subject weight (kg) is not valid.</translation>
    </message>
    <message>
        <source>被験者試技番号が不正です。</source>
        <translation>The trial number is not valid.</translation>
    </message>
    <message>
        <source>計測時間(μs)配列の予約に失敗しました。</source>
        <translation>Could not reserve the array of measured times (μs).</translation>
    </message>
    <message>
        <source>計測時間(μs)の取得に失敗しました。</source>
        <translation>Could not get a measured time (μs).</translation>
    </message>
    <message>
        <source>係数計算に失敗しました。</source>
        <translation>The coefficient calculation failed.</translation>
    </message>
    <message>
        <source>統計情報計算に失敗しました。</source>
        <translation>The statistics calculation failed.</translation>
    </message>
    <message>
        <source>データ番号が不正です。</source>
        <translation>The data number is not valid.</translation>
    </message>
    <message>
        <source>計測開始時刻行の書式が不正です。</source>
        <translation>The start time line is malformed.</translation>
    </message>
    <message>
        <source>被験者番号行の書式が不正です。</source>
        <translation>The subject number line is malformed.</translation>
    </message>
    <message>
        <source>被験者名行の書式が不正です。</source>
        <translation>The subject name line is malformed.</translation>
    </message>
    <message>
        <source>被験者体重(kg)行の書式が不正です。</source>
        <translation>The subject weight (kg) line is malformed.</translation>
    </message>
    <message>
        <source>被験者試技番号行の書式が不正です。</source>
        <translation>The trial number line is malformed.</translation>
    </message>
    <message>
        <source>データ数行の書式が不正です。</source>
        <translation>The data count line is malformed.</translation>
    </message>
    <message>
        <source>計測データ行の書式が不正です。</source>
        <translation>A measurement data line is malformed.</translation>
    </message>
    <message>
        <source>エラーはありません。</source>
        <translation>No error.</translation>
    </message>
    <message>
        <source>ボーレートの設定値が正しくありません。</source>
        <translation>The baud rate setting is not valid.</translation>
    </message>
    <message>
        <source>パリティチェック方法の設定値が正しくありません。</source>
        <translation>The parity check setting is not valid.</translation>
    </message>
    <message>
        <source>転送バイト当りの受信ビットが正しくありません。</source>
        <translation>The bits per transferred byte are not valid.</translation>
    </message>
    <message>
        <source>ストップビット数の設定値が正しくありません。</source>
        <translation>The stop bits setting is not valid.</translation>
    </message>
    <message>
        <source>RTS フロー制御の設定値が正しくありません。</source>
        <translation>The RTS flow control setting is not valid.</translation>
    </message>
    <message>
        <source>DTR フロー制御の設定値が正しくありません。</source>
        <translation>The DTR flow control setting is not valid.</translation>
    </message>
    <message>
        <source>ポート番号の設定値が正しくありません。</source>
        <translation>The port number setting is not valid.</translation>
    </message>
    <message>
        <source>ハンドルの値が正しくありません。</source>
        <translation>The handle is not valid.</translation>
    </message>
    <message>
        <source>ポート番号が１～９６の範囲外です。</source>
        <translation>The port number is outside 1 to 96.</translation>
    </message>
    <message>
        <source>指定ポートは既にオープンされています。</source>
        <translation>The port is already open.</translation>
    </message>
    <message>
        <source>タイムアウト時間(msec) の設定値が正しくありません。</source>
        <translation>The time-out (msec) setting is not valid.</translation>
    </message>
    <message>
        <source>指定ポートはオープンされていません。</source>
        <translation>The port is not open.</translation>
    </message>
    <message>
        <source>１文字指定読み込みで文字長が０でした。</source>
        <translation>A one-character read returned no character.</translation>
    </message>
    <message>
        <source>読み込み領域が足りなくなりました。</source>
        <translation>The read buffer is full.</translation>
    </message>
    <message>
        <source>ダミー０</source>
        <translation>Dummy 0</translation>
    </message>
    <message>
        <source>イベントハンドルを生成できませんでした。</source>
        <translation>Could not create the event handle.</translation>
    </message>
    <message>
        <source>タイムアウトが発生しました。</source>
        <translation>A time-out occurred.</translation>
    </message>
    <message>
        <source>ダミー１</source>
        <translation>Dummy 1</translation>
    </message>
    <message>
        <source>ダミー２</source>
        <translation>Dummy 2</translation>
    </message>
    <message>
        <source>ダミー３</source>
        <translation>Dummy 3</translation>
    </message>
    <message>
        <source>ダミー４</source>
        <translation>Dummy 4</translation>
    </message>
    <message>
        <source>入力上でブレークを検出しました。[EV_BREAK]</source>
        <translation>A break was detected on input. [EV_BREAK]</translation>
    </message>
    <message>
        <source>CTS（ 送信可）信号の状態が変わりました。[EV_CTS]</source>
        <translation>The CTS (clear to send) signal changed. [EV_CTS]</translation>
    </message>
    <message>
        <source>DSR（ データセットレディ）信号の状態が変わりました。[EV_DSR]</source>
        <translation>The DSR (data set ready) signal changed. [EV_DSR]</translation>
    </message>
    <message>
        <source>回線状態エラーが発生したとき。回線状態エラーには、CE_FRAME、CE_OVERRUN、CE_RXPARITY があります。[EV_ERR]</source>
        <translation>A line status error occurred. Line status errors are CE_FRAME, CE_OVERRUN and CE_RXPARITY. [EV_ERR]</translation>
    </message>
    <message>
        <source>呼び出し信号を検出しました。[EV_RING]</source>
        <translation>A ring signal was detected. [EV_RING]</translation>
    </message>
    <message>
        <source>RLSD(=CD)（ 受信線信号検出）信号の状態が変わりました。[EV_RLSD]</source>
        <translation>The RLSD (=CD, receive line signal detect) signal changed. [EV_RLSD]</translation>
    </message>
    <message>
        <source>1 文字受信し、入力バッファに入れました。[EV_RXCHAR]</source>
        <translation>A character was received and placed in the input buffer. [EV_RXCHAR]</translation>
    </message>
    <message>
        <source>イベント文字を受信し、入力バッファに入れました。[EV_RXFLAG]</source>
        <translation>The event character was received and placed in the input buffer. [EV_RXFLAG]</translation>
    </message>
    <message>
        <source>出力バッファの最後の文字を送信しました。[EV_TXEMPTY]</source>
        <translation>The last character in the output buffer was sent. [EV_TXEMPTY]</translation>
    </message>
    <message>
        <source>ポート番号の書式が不正です。</source>
        <translation>The port number is malformed.</translation>
    </message>
    <message>
        <source>ボーレートの書式が不正です。</source>
        <translation>The baud rate is malformed.</translation>
    </message>
    <message>
        <source>パリティの書式が不正です。</source>
        <translation>The parity is malformed.</translation>
    </message>
    <message>
        <source>ストップビットの書式が不正です。</source>
        <translation>The stop bits are malformed.</translation>
    </message>
    <message>
        <source>データビットの書式が不正です。</source>
        <translation>The data bits are malformed.</translation>
    </message>
    <message>
        <source>フロー制御の書式が不正です。</source>
        <translation>The flow control is malformed.</translation>
    </message>
    <message>
        <source>被験者番号の書式が不正です。</source>
        <translation>The subject number is malformed.</translation>
    </message>
    <message>
        <source>被験者名の書式が不正です。</source>
        <translation>The subject name is malformed.</translation>
    </message>
    <message>
        <source>被験者体重(kg)の書式が不正です。</source>
        <translation>The subject weight (kg) is malformed.</translation>
    </message>
    <message>
        <source>被験者試技番号の書式が不正です。</source>
        <translation>The trial number is malformed.</translation>
    </message>
    <message>
        <source>測定回数の書式が不正です。</source>
        <translation>The number of jumps is malformed.</translation>
    </message>
    <message>
        <source>自動リセットフラグの書式が不正です。</source>
        <translation>The auto reset flag is malformed.</translation>
    </message>
    <message>
        <source>抜重キャンセル時間(ms)の書式が不正です。</source>
        <translation>The unweighting cancel time (ms) is malformed.</translation>
    </message>
    <message>
        <source>グラフ数の書式が不正です。</source>
        <translation>The graph count is malformed.</translation>
    </message>
    <message>
        <source>グラフレンジタイプの書式が不正です。</source>
        <translation>The graph range type is malformed.</translation>
    </message>
    <message>
        <source>グラフレンジ上の書式が不正です。</source>
        <translation>The graph range upper limit is malformed.</translation>
    </message>
    <message>
        <source>グラフレンジ下の書式が不正です。</source>
        <translation>The graph range lower limit is malformed.</translation>
    </message>
    <message>
        <source>フォント名称の書式が不正です。</source>
        <translation>The font name is malformed.</translation>
    </message>
    <message>
        <source>グラフフラグの書式が不正です。</source>
        <translation>The graph flag is malformed.</translation>
    </message>
    <message>
        <source>現在値表示フラグの書式が不正です。</source>
        <translation>The current value flag is malformed.</translation>
    </message>
    <message>
        <source>現在値表示フォントポイントの書式が不正です。</source>
        <translation>The current value font size is malformed.</translation>
    </message>
    <message>
        <source>統計情報表示フラグの書式が不正です。</source>
        <translation>The statistics flag is malformed.</translation>
    </message>
    <message>
        <source>統計情報表示フォントポイントの書式が不正です。</source>
        <translation>The statistics font size is malformed.</translation>
    </message>
    <message>
        <source>計測回数の書式が不正です。</source>
        <translation>The edge count is malformed.</translation>
    </message>
    <message>
        <source>計測パルスのエッジモードの書式が不正です。</source>
        <translation>The pulse edge mode is malformed.</translation>
    </message>
    <message>
        <source>全跳躍高表示フラグの書式が不正です。</source>
        <translation>The all jump heights flag is malformed.</translation>
    </message>
    <message>
        <source>全跳躍高表示フォントポイントの書式が不正です。</source>
        <translation>The all jump heights font size is malformed.</translation>
    </message>
    <message>
        <source>バージョン情報が不正です。</source>
        <translation>The version information is not valid.</translation>
    </message>
    <message>
        <source>コメント行の先頭文字が不正です。</source>
        <translation>A comment line starts with a wrong character.</translation>
    </message>
    <message>
        <source>ファイル名が指定されていません。</source>
        <translation>No file name is given.</translation>
    </message>
    <message>
        <source>ファイルはオープン済みです。</source>
        <translation>The file is already open.</translation>
    </message>
    <message>
        <source>読み込みファイルのオープンに失敗しました。</source>
        <translation>The file could not be opened for reading.</translation>
    </message>
    <message>
        <source>書き込みファイルのオープンに失敗しました。</source>
        <translation>The file could not be opened for writing.</translation>
    </message>
    <message>
        <source>ファイルがオープンしていません。</source>
        <translation>The file is not open.</translation>
    </message>
    <message>
        <source>位置移動の指定が不正です。</source>
        <translation>The seek position is not valid.</translation>
    </message>
    <message>
        <source>ファイルは書き込みモードでオープンしています。</source>
        <translation>The file is open for writing.</translation>
    </message>
    <message>
        <source>バージョン情報の書式が不正です。</source>
        <translation>The version line is malformed.</translation>
    </message>
    <message>
        <source>ファイルは読み込みモードでオープンしています。</source>
        <translation>The file is open for reading.</translation>
    </message>
    <message>
        <source>連続コメント行の上限値を超えました。</source>
        <translation>Too many comment lines in a row.</translation>
    </message>
    <message>
        <source>通常のファイルではありません（デバイス、FIFO またはソケット）。</source>
        <translation>not a regular file (a device, a FIFO or a socket).</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>計測開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>被験者番号</source>
        <translation>Subject No.</translation>
    </message>
    <message>
        <source>被験者名</source>
        <translation>Subject name</translation>
    </message>
    <message>
        <source>試技番号</source>
        <translation>Trial No.</translation>
    </message>
    <message>
        <source>一覧</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>跳躍数</source>
        <translation>Jumps</translation>
    </message>
    <message>
        <source>平均跳躍高 (cm)</source>
        <translation>Mean height (cm)</translation>
    </message>
    <message>
        <source>最高跳躍高 (cm)</source>
        <translation>Best height (cm)</translation>
    </message>
    <message>
        <source>シート</source>
        <translation>Sheet</translation>
    </message>
    <message>
        <source>最高RJ指数 (m/s)</source>
        <translation>Best RJ index (m/s)</translation>
    </message>
    <message>
        <source>体重 (kg)</source>
        <translation>Body weight (kg)</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>最高RSI (m/s)</source>
        <translation>Best RSI (m/s)</translation>
    </message>
    <message>
        <source>平均パワー (W/kg)</source>
        <translation>Mean power (W/kg)</translation>
    </message>
</context>
<context>
    <name>HistoryGroups</name>
    <message>
        <source>グループ</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>人数</source>
        <translation>Athletes</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>新しいグループ(&amp;N)...</source>
        <translation>&amp;New group...</translation>
    </message>
    <message>
        <source>グループを削除(&amp;D)</source>
        <translation>&amp;Delete the group</translation>
    </message>
    <message>
        <source>選手を加える(&amp;A)...</source>
        <translation>&amp;Add athletes...</translation>
    </message>
    <message>
        <source>選手を外す(&amp;R)</source>
        <translation>&amp;Remove athletes</translation>
    </message>
    <message>
        <source>新しいグループ</source>
        <translation>New group</translation>
    </message>
    <message>
        <source>グループの名前(&amp;N)</source>
        <translation>Group &amp;name</translation>
    </message>
    <message>
        <source>グループの名前は 1 から 100 文字で入力してください。</source>
        <translation>A group&apos;s name is 1 to 100 characters.</translation>
    </message>
    <message>
        <source>選手の番号 (例: 3, 5, 12)(&amp;A)</source>
        <translation>&amp;Athletes&apos; numbers (e.g. 3, 5, 12)</translation>
    </message>
    <message>
        <source>番号をカンマで区切って入力してください (例: 3, 5, 12)。</source>
        <translation>Type the numbers separated by commas (e.g. 3, 5, 12).</translation>
    </message>
    <message>
        <source>加える選手の番号 (例: 3, 5, 12)(&amp;A)</source>
        <translation>Numbers of the &amp;athletes to add (e.g. 3, 5, 12)</translation>
    </message>
</context>
<context>
    <name>HistoryTestingDays</name>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>グループ / 番号</source>
        <translation>Group / numbers</translation>
    </message>
    <message>
        <source>跳躍の種類</source>
        <translation>Jump type</translation>
    </message>
    <message>
        <source>一人の跳躍数</source>
        <translation>Jumps per athlete</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>テスト日を再開(&amp;O)</source>
        <translation>Re&amp;open the testing day</translation>
    </message>
    <message>
        <source>レポート(&amp;R)...</source>
        <translation>&amp;Report...</translation>
    </message>
    <message>
        <source>書き出し(&amp;X)...</source>
        <translation>E&amp;xport...</translation>
    </message>
    <message>
        <source>二つ選ぶと比較します。</source>
        <translation>Select two to compare them.</translation>
    </message>
    <message>
        <source>保存しました: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>変化</source>
        <translation>Change</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>履歴 - BrumoTimerQv</source>
        <translation>History - BrumoTimerQv</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>件数</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>最終</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>番号または名前で検索</source>
        <translation>Search by number or name</translation>
    </message>
    <message>
        <source>比べる選手:</source>
        <translation>Compare with:</translation>
    </message>
    <message>
        <source>選んだ 2 件を比較(&amp;C)</source>
        <translation>&amp;Compare the 2 selected</translation>
    </message>
    <message>
        <source>フォルダーから取り込む(&amp;I)...</source>
        <translation>&amp;Import a folder...</translation>
    </message>
    <message>
        <source>ダブルクリックまたは Enter で読み込み</source>
        <translation>Double-click or Enter to load</translation>
    </message>
    <message>
        <source>ライブラリはまだ空です。計測して結果を保存するか、結果ファイルのフォルダーを取り込んでください。</source>
        <translation>The library is empty. Measure and save a series, or import a folder of result files.</translation>
    </message>
    <message>
        <source>サーバーに接続できません。このステーションのコピーを表示しています。</source>
        <translation>The server cannot be reached. Showing this station&apos;s local copy.</translation>
    </message>
    <message>
        <source>(なし)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>試技</source>
        <translation>Trial</translation>
    </message>
    <message>
        <source>回数</source>
        <translation>Jumps</translation>
    </message>
    <message>
        <source>平均 (cm)</source>
        <translation>Mean (cm)</translation>
    </message>
    <message>
        <source>最高 (cm)</source>
        <translation>Best (cm)</translation>
    </message>
    <message>
        <source>体重 (kg)</source>
        <translation>Weight (kg)</translation>
    </message>
    <message>
        <source>結果ファイルのフォルダー</source>
        <translation>Folder of result files</translation>
    </message>
    <message>
        <source>結果ファイルを取り込んでいます...</source>
        <translation>Importing result files...</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 件を取り込みました (%2 件は登録済み、%3 件は読めませんでした)。</source>
        <translation>Imported %1 (%2 already there, %3 could not be read).</translation>
    </message>
    <message>
        <source> 途中で取り消しました。</source>
        <translation> Cancelled part way.</translation>
    </message>
    <message>
        <source>レポート(&amp;R)...</source>
        <translation>&amp;Report...</translation>
    </message>
    <message>
        <source>書き出す(&amp;E)...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>選んだ計測を、選んでいなければ期間内の計測を表計算ファイルに書き出します。</source>
        <translation>Writes the selected series, or without a selection those within the span, as a spreadsheet.</translation>
    </message>
    <message>
        <source>期間:</source>
        <translation>Span:</translation>
    </message>
    <message>
        <source>書き出しました: %1</source>
        <translation>Written: %1</translation>
    </message>
    <message>
        <source>読めなかった計測結果ファイル (書き出していません): %1</source>
        <translation>Result files that could not be read (not written): %1</translation>
    </message>
    <message>
        <source>読み方を入力(&amp;Y)...</source>
        <translation>Reading of the name(&amp;Y)...</translation>
    </message>
    <message>
        <source>読み方</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>%1 の読み方 (かな、ローマ字、愛称) — 検索で見つかります:</source>
        <translation>How %1 is said (kana, romaji, a nickname) — the search finds it:</translation>
    </message>
    <message>
        <source>すべての種類</source>
        <translation>All jump types</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Type</translation>
    </message>
    <message>
        <source> (復元)</source>
        <translation> (recovered)</translation>
    </message>
    <message>
        <source>No.%1 %2 — %3 (試技 %4)</source>
        <translation>No.%1 %2 — %3 (trial %4)</translation>
    </message>
    <message>
        <source>選手(&amp;T)</source>
        <translation>A&amp;thletes</translation>
    </message>
    <message>
        <source>テスト日(&amp;D)</source>
        <translation>Testing &amp;days</translation>
    </message>
    <message>
        <source>グループ(&amp;G)</source>
        <translation>&amp;Groups</translation>
    </message>
    <message>
        <source>反動利用率 (CMJ ÷ SJ の最高): %1</source>
        <translation>Eccentric utilisation (best CMJ ÷ best SJ): %1</translation>
    </message>
    <message>
        <source>推移</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>ドロップジャンプ</source>
        <translation>Drop jumps</translation>
    </message>
</context>
<context>
    <name>JumpTable</name>
    <message>
        <source>No.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>離地時間</source>
        <translation>Take-off</translation>
    </message>
    <message>
        <source>着地時間</source>
        <translation>Landing</translation>
    </message>
    <message>
        <source>滞空時間</source>
        <translation>Flight time</translation>
    </message>
    <message>
        <source>跳躍高</source>
        <translation>Jump height</translation>
    </message>
    <message>
        <source>パワー</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>接地時間</source>
        <translation>Contact time</translation>
    </message>
    <message>
        <source>RJ指数</source>
        <translation>RJ index</translation>
    </message>
    <message>
        <source>RSI</source>
        <translation>RSI</translation>
    </message>
</context>
<context>
    <name>JumpType</name>
    <message>
        <source>CMJ</source>
        <translation>CMJ</translation>
    </message>
    <message>
        <source>SJ</source>
        <translation>SJ</translation>
    </message>
    <message>
        <source>CMJ (腕振り)</source>
        <translation>CMJ (arm swing)</translation>
    </message>
    <message>
        <source>DJ</source>
        <translation>DJ</translation>
    </message>
    <message>
        <source>RJ</source>
        <translation>RJ</translation>
    </message>
    <message>
        <source>RJ (時間)</source>
        <translation>RJ (timed)</translation>
    </message>
    <message>
        <source>%1 (台 %2 cm)</source>
        <translation>%1 (box %2 cm)</translation>
    </message>
    <message>
        <source>%1 %2 秒</source>
        <translation>%1 %2 s</translation>
    </message>
    <message>
        <source>平均パワー %1 W/kg</source>
        <translation>Mean power %1 W/kg</translation>
    </message>
    <message>
        <source>%1 秒ごと %2 W/kg</source>
        <translation>Every %1 s %2 W/kg</translation>
    </message>
</context>
<context>
    <name>JumpTypeChoice</name>
    <message>
        <source>次の計測の跳躍の種類</source>
        <translation>The jump type of the next series</translation>
    </message>
    <message>
        <source>台の高さ</source>
        <translation>Box height</translation>
    </message>
    <message>
        <source>次の計測から %1 です。</source>
        <translation>From the next series: %1.</translation>
    </message>
    <message>
        <source>テストの時間</source>
        <translation>Test time</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
</context>
<context>
    <name>MainViewDisplay</name>
    <message>
        <source>滞空時間</source>
        <translation>Flight time</translation>
    </message>
    <message>
        <source>跳躍高</source>
        <translation>Jump height</translation>
    </message>
    <message>
        <source>パワー</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Graph クラスのCreateに失敗しました。</source>
        <translation>The Graph class failed to Create.</translation>
    </message>
    <message>
        <source>Graph クラスのSetFgColorに失敗しました。</source>
        <translation>The Graph class failed to SetFgColor.</translation>
    </message>
    <message>
        <source>項目</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>単位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>標準偏差</source>
        <translation>Std. deviation</translation>
    </message>
    <message>
        <source>最大値</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>最大値回</source>
        <translation>Maximum at</translation>
    </message>
    <message>
        <source>最小値</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>最小値回</source>
        <translation>Minimum at</translation>
    </message>
    <message>
        <source>番号：</source>
        <translation>No. </translation>
    </message>
    <message>
        <source>試技番号：</source>
        <translation>Trial </translation>
    </message>
    <message>
        <source>%1 (回)</source>
        <translation>%1 (jumps)</translation>
    </message>
    <message>
        <source>%1 回</source>
        <translation>Jump %1</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source> (パワーには体重が必要です)</source>
        <translation> (power needs the body weight)</translation>
    </message>
    <message>
        <source>RJ指数</source>
        <translation>RJ index</translation>
    </message>
    <message>
        <source>接地 %1 秒</source>
        <translation>contact %1 s</translation>
    </message>
    <message>
        <source>RJ %1</source>
        <translation>RJ %1</translation>
    </message>
    <message>
        <source>傾き %1 /回</source>
        <translation>slope %1 / jump</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>データフォルダ<byte value="xd"/>
(</source>
        <translation>The data folder<byte value="xd"/>
(</translation>
    </message>
    <message>
        <source>)<byte value="xd"/>
が作成できません。[</source>
        <translation>)<byte value="xd"/>
cannot be made. [</translation>
    </message>
    <message>
        <source><byte value="xd"/>
HOME が設定されていないため、アカウントのホームフォルダを使いました。</source>
        <translation><byte value="xd"/>
HOME is not set, so the account&apos;s home folder was used.</translation>
    </message>
    <message>
        <source>ファイル<byte value="xd"/>
(</source>
        <translation>The file<byte value="xd"/>
(</translation>
    </message>
    <message>
        <source>)<byte value="xd"/>
の読込みに失敗しました。</source>
        <translation>)<byte value="xd"/>
could not be read. </translation>
    </message>
    <message>
        <source>読込みファイル<byte value="xd"/>
(</source>
        <translation>The file to read<byte value="xd"/>
(</translation>
    </message>
    <message>
        <source>)<byte value="xd"/>
がオープンできません。</source>
        <translation>)<byte value="xd"/>
cannot be opened. </translation>
    </message>
    <message>
        <source>ｉｎｉファイル<byte value="xd"/>
(</source>
        <translation>The ini file<byte value="xd"/>
(</translation>
    </message>
    <message>
        <source>)<byte value="xd"/>
が初期化できません。</source>
        <translation>)<byte value="xd"/>
cannot be initialised. </translation>
    </message>
    <message>
        <source>計測結果が保存されていません。終了しますか？</source>
        <translation>The results have not been saved. Quit all the same?</translation>
    </message>
    <message>
        <source>書込みファイル<byte value="xd"/>
(</source>
        <translation>The file to write<byte value="xd"/>
(</translation>
    </message>
    <message>
        <source>)<byte value="xd"/>
の書込みに失敗しました。</source>
        <translation>)<byte value="xd"/>
could not be written. </translation>
    </message>
    <message>
        <source>別の BrumoTimerQv か brumotimer-cli が計測中です (</source>
        <translation>Another BrumoTimerQv or brumotimer-cli is measuring (</translation>
    </message>
    <message>
        <source>)。<byte value="xd"/>
このウィンドウの計測は保存するまで記録されません。</source>
        <translation>).<byte value="xd"/>
This window&apos;s jumps are not recorded until they are saved.</translation>
    </message>
    <message>
        <source>計測の記録ファイル<byte value="xd"/>
(</source>
        <translation>The measurement journal<byte value="xd"/>
(</translation>
    </message>
    <message>
        <source>)<byte value="xd"/>
がオープンできません。[</source>
        <translation>)<byte value="xd"/>
cannot be opened. [</translation>
    </message>
    <message>
        <source><byte value="xd"/>
計測はできますが、保存するまで結果は記録されません。</source>
        <translation><byte value="xd"/>
You can measure, but the results are not recorded until they are saved.</translation>
    </message>
    <message>
        <source>計測結果が保存されていません。データを上書きしてよろしいですか？</source>
        <translation>The results have not been saved. Overwrite the data?</translation>
    </message>
    <message>
        <source>計測結果が保存されていません。上書きしますか？</source>
        <translation>The results have not been saved. Overwrite them?</translation>
    </message>
    <message>
        <source>書き込みファイル<byte value="xd"/>
(</source>
        <translation>The file to write<byte value="xd"/>
(</translation>
    </message>
    <message>
        <source>)<byte value="xd"/>
の書き込みに失敗しました。</source>
        <translation>)<byte value="xd"/>
could not be written. </translation>
    </message>
    <message>
        <source> は既に存在します。<byte value="xd"/>
上書きしますか？</source>
        <translation> already exists.<byte value="xd"/>
Do you want to replace it?</translation>
    </message>
    <message>
        <source>COM%1 の装置が応答しません。装置の電源と接続を確かめてください。</source>
        <translation>The device on COM%1 does not answer. Check the device&apos;s power and cable.</translation>
    </message>
    <message>
        <source>StartQvEventThread()に失敗しました。</source>
        <translation>StartQvEventThread() failed.</translation>
    </message>
    <message>
        <source>タイムアウトが発生しました。</source>
        <translation>A time-out occurred.</translation>
    </message>
    <message>
        <source>)<byte value="xd"/>
に書き込めません。[</source>
        <translation>)<byte value="xd"/>
cannot be written. [</translation>
    </message>
    <message>
        <source><byte value="xd"/>
計測結果は復元して残します。保存してください。</source>
        <translation><byte value="xd"/>
The results were restored and kept. Please save them.</translation>
    </message>
    <message>
        <source>保存されていない計測結果（%1 回）は recovered フォルダに移します。新しい計測を始めますか？</source>
        <translation>The unsaved results (jumps: %1) will be moved to the recovered folder. Begin a new series?</translation>
    </message>
    <message>
        <source>計測の記録ファイルの %1 行目から %2 行が壊れていました。</source>
        <translation>The measurement record was damaged at line %1 (%2 lines).</translation>
    </message>
    <message>
        <source>対になる時刻が失われた %1 個の時刻は跳躍にしていません。</source>
        <translation>%1 instants whose partner was lost were not made into jumps.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
元の記録: </source>
        <translation><byte value="xd"/>
Original record: </translation>
    </message>
    <message>
        <source>保存されていなかった計測結果（%1 回）を次のファイルに移しました。<byte value="xd"/>
</source>
        <translation>The unsaved results (jumps: %1) were moved to this file:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source><byte value="xd"/>
保存されていない計測結果はそのまま残しています。</source>
        <translation><byte value="xd"/>
The unsaved results were kept as they are.</translation>
    </message>
    <message>
        <source>記録できていない跳躍が %1 回あります（計測の記録ファイルに書き込めません）</source>
        <translation>Jumps not yet safe on disk: %1 (the measurement record cannot be written)</translation>
    </message>
    <message>
        <source>踏み切りを抜重として取り消しました（滞空 %1 ms ≦ 抜重キャンセル時間 %2 ms）。</source>
        <translation>The take-off was cancelled as unweighting (flight %1 ms ≤ unweighting cancel time %2 ms).</translation>
    </message>
    <message>
        <source>滞空 %1 秒は上限の %2 秒を超えるため、跳躍としません。</source>
        <translation>A flight of %1 s exceeds the limit of %2 s and is not taken as a jump.</translation>
    </message>
    <message>
        <source>着地の応答が読めませんでした。この跳躍は記録されていません。もう一度計測してください。</source>
        <translation>The landing reply could not be read. This jump was not recorded; please measure it again.</translation>
    </message>
    <message>
        <source>装置が計測を開始しませんでした (NG)。もう一度計測を指示してください。</source>
        <translation>The device did not start measuring (NG). Please arm it again.</translation>
    </message>
    <message>
        <source>計測の記録ファイルがなくなっていたため、作り直しました: </source>
        <translation>The measurement record was missing and has been written again: </translation>
    </message>
    <message>
        <source>)<byte value="xd"/>
は読み取り専用です。[</source>
        <translation>)<byte value="xd"/>
is read-only. [</translation>
    </message>
    <message>
        <source>シンボリックリンクです。</source>
        <translation>It is a symbolic link.</translation>
    </message>
    <message>
        <source>通常のファイルではありません。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>ほかのユーザーのファイルです。</source>
        <translation>It is another user&apos;s file.</translation>
    </message>
    <message>
        <source>計測の記録としては大きすぎます。</source>
        <translation>It is too large to be a measurement record.</translation>
    </message>
    <message>
        <source>このファイルは読みも書きもしません。</source>
        <translation> This file is neither read nor written.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
計測の記録ファイル (%1) に書き出したことを記録できません。次に開いたときにも同じ計測結果が示されます。</source>
        <translation><byte value="xd"/>
The measurement record (%1) could not be marked as written out; the same results will be offered the next time.</translation>
    </message>
    <message>
        <source>COM%1 (%2) は他のプログラムが使用中です。</source>
        <translation>COM%1 (%2) is in use by another program.</translation>
    </message>
    <message>
        <source>COM%1 (%2) はありますが、このアカウントには使用する権限がありません（通常は dialout グループへの参加が必要です）。</source>
        <translation>COM%1 (%2) exists, but this account may not use it (it usually has to join the dialout group).</translation>
    </message>
    <message>
        <source>計測は %1 回中 %2 回です。この %2 回を保存しますか？</source>
        <translation>Jumps measured: %2 of %1. Save all %2?</translation>
    </message>
    <message>
        <source>ライブラリ<byte value="xd"/>
(</source>
        <translation>Library<byte value="xd"/>
(</translation>
    </message>
    <message>
        <source>)<byte value="xd"/>
を使えません: </source>
        <translation>)<byte value="xd"/>
cannot be used: </translation>
    </message>
    <message>
        <source>ライブラリのデータベースではありません。</source>
        <translation>It is not a library database.</translation>
    </message>
    <message>
        <source>版の記録がありません。</source>
        <translation>It has no version record.</translation>
    </message>
    <message>
        <source>このプログラムより新しい版 (%1) です。変更しません。</source>
        <translation>It is of a newer version (%1) than this program; it is left unchanged.</translation>
    </message>
    <message>
        <source>読み取り専用です。</source>
        <translation>It is read-only.</translation>
    </message>
    <message>
        <source>開かれていません。</source>
        <translation>It is not open.</translation>
    </message>
    <message>
        <source>ライブラリが開かれていません。</source>
        <translation>The library is not open.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
結果ファイルは保存されています。ライブラリには後で記録します。</source>
        <translation><byte value="xd"/>
The result file is saved; it will be recorded in the library later.</translation>
    </message>
    <message>
        <source> は既にあります。</source>
        <translation> is there already.</translation>
    </message>
    <message>
        <source>PostgreSQL のドライバー (libqt6sql6-psql) がありません。</source>
        <translation>The PostgreSQL driver (libqt6sql6-psql) is not installed.</translation>
    </message>
    <message>
        <source>サーバーの場所ではありません: </source>
        <translation>Not a server location: </translation>
    </message>
    <message>
        <source>サーバーの場所にパスワードは書けません。~/.pgpass か passfile= を使ってください。</source>
        <translation>A server location cannot hold a password. Use ~/.pgpass or passfile=.</translation>
    </message>
    <message>
        <source>サーバーのポート番号が正しくありません: </source>
        <translation>The server port is not valid: </translation>
    </message>
    <message>
        <source>サーバーの場所の設定が使えません: </source>
        <translation>This server location option cannot be used: </translation>
    </message>
    <message>
        <source>接地時間が 2 回続けて上限を超えました。装置の時計が計測の間に止まっているようです。連続跳躍の自動開始を止めます。</source>
        <translation>Two contact times in a row are above the limit: the device&apos;s clock seems to stop between measurements. Rebound jumps are no longer armed by themselves.</translation>
    </message>
    <message>
        <source>着地が記録されていません。新しい踏み切りに置き換えました（接地時間なし）。</source>
        <translation>No landing was recorded. The newer take-off replaces the older one (no contact time).</translation>
    </message>
    <message>
        <source>BrumoTimerQv: 自分専用の実行時フォルダーがありません。二重起動は防げません。</source>
        <translation>BrumoTimerQv: there is no runtime folder of your own; a second station cannot be kept from starting.</translation>
    </message>
    <message>
        <source>BrumoTimerQv: %1 は別のアカウントのものです。</source>
        <translation>BrumoTimerQv: %1 belongs to another account.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
記録待ちの一覧にも書き込めません。この計測は結果ファイル %1 だけにあります。<byte value="xd"/>
後で brumotimer-cli library import %2 を実行するとライブラリに記録されます。</source>
        <translation><byte value="xd"/>
The list of series waiting for the library cannot be written either. This series is only in the result file %1.<byte value="xd"/>
Run brumotimer-cli library import %2 later to record it in the library.</translation>
    </message>
    <message>
        <source>ファイルがありません。</source>
        <translation>There is no such file.</translation>
    </message>
    <message>
        <source>横にある %1 はこのライブラリのものではありません。どのファイルも変更していません。そのファイルを移動してから、もう一度開いてください。</source>
        <translation>The file %1 beside it is not this library&apos;s. No file was changed. Move that file away, then open the library again.</translation>
    </message>
    <message>
        <source>サーバーとの接続が切れました。</source>
        <translation>The connection to the server was lost.</translation>
    </message>
    <message>
        <source>理由は分かりません。</source>
        <translation>The reason is not known.</translation>
    </message>
    <message>
        <source>書き込めませんでした: %1 (%2)</source>
        <translation>Could not write: %1 (%2)</translation>
    </message>
    <message>
        <source>跳躍が計測されていないため、結果ファイルは書き込みません: %1</source>
        <translation>No jump was measured, so no result file is written: %1</translation>
    </message>
    <message>
        <source>データフォルダが見つかりません (XDG_CONFIG_HOME もホーム フォルダもありません)。</source>
        <translation>The data folder cannot be found (there is neither XDG_CONFIG_HOME nor a home folder).</translation>
    </message>
    <message>
        <source>サーバーにライブラリがまだありません。データベースの所有者が brumotimer-cli library setup-server URI で作ってください。</source>
        <translation>The server has no library yet. The database&apos;s owner makes it with brumotimer-cli library setup-server URI.</translation>
    </message>
    <message>
        <source>サーバーのライブラリの版 (%1) がこのプログラムの版 (%2) と違います。データベースの所有者が brumotimer-cli library setup-server URI で新しくしてください。</source>
        <translation>The library on the server is version %1, this program&apos;s is %2. The database&apos;s owner brings it forward with brumotimer-cli library setup-server URI.</translation>
    </message>
    <message>
        <source>postgresql:// で始まるサーバーの場所を指定してください。</source>
        <translation>Give the server&apos;s location, starting with postgresql://.</translation>
    </message>
    <message>
        <source>番号 %1 は別の選手です。</source>
        <translation>Number %1 is another athlete.</translation>
    </message>
    <message>
        <source>番号 %1 はサーバーでは「%2」です。「%3」の計測結果はサーバーに分けて保存しました。コーチが brumotimer-cli library settle %1 --keep 名前 または --renumber 番号 で決めてください。</source>
        <translation>Number %1 is “%2” on the server. The series of “%3” were stored there kept apart. A coach settles it with brumotimer-cli library settle %1 --keep NAME or --renumber NUMBER.</translation>
    </message>
    <message>
        <source>BrumoTimerQv はこのアカウントで動いています。そのウィンドウを前に出しました。</source>
        <translation>BrumoTimerQv is already running for this account; its window was brought to the front.</translation>
    </message>
    <message>
        <source>BrumoTimerQv はこのアカウントでまだ終了中です。少し待ってからもう一度起動してください。</source>
        <translation>BrumoTimerQv is still closing for this account. Wait a moment, then start it again.</translation>
    </message>
    <message>
        <source>サーバーが %1 秒のうちに答えませんでした。</source>
        <translation>The server did not answer within %1 s.</translation>
    </message>
    <message>
        <source>)。</source>
        <translation>).</translation>
    </message>
    <message>
        <source>番号 %1 の選手はライブラリにいません。</source>
        <translation>The library has no athlete number %1.</translation>
    </message>
    <message>
        <source>グループの名前 &quot;%1&quot; は使えません (1..100 文字、制御文字なし)。</source>
        <translation>&quot;%1&quot; cannot be a group&apos;s name (1..100 characters, no control characters).</translation>
    </message>
    <message>
        <source>グループ &quot;%1&quot; はありません。</source>
        <translation>There is no group &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>テストの日付、グループか番号の一覧のどちらか一方、1 回以上の跳躍数が必要です。</source>
        <translation>A session needs a date, either a group or a list of numbers, and at least 1 jump a series.</translation>
    </message>
    <message>
        <source>%1 秒が経ちました。計測を終えます。</source>
        <translation>%1 seconds have passed: the test ends.</translation>
    </message>
    <message>
        <source>接地時間 %1 秒は上限の %2 秒を超えるため、台からの着地を取り消しました。</source>
        <translation>A contact of %1 s is above the limit of %2 s: the landing from the box is given up.</translation>
    </message>
    <message>
        <source>選手が多すぎます (500 人まで)。</source>
        <translation>Too many athletes (500 at most).</translation>
    </message>
    <message>
        <source>メモが長すぎます (2000 文字まで)。</source>
        <translation>The notes are too long (2000 characters at most).</translation>
    </message>
    <message>
        <source>跳躍数が範囲外です (1..10000)。</source>
        <translation>The number of jumps is out of range (1..10000).</translation>
    </message>
    <message>
        <source>識別子、グループ名か日付が正しくありません。</source>
        <translation>The id, the group name or the date is not valid.</translation>
    </message>
    <message>
        <source>番号の一覧が正しくないか、選手が多すぎます (500 人まで)。</source>
        <translation>The list of numbers is not valid or holds too many athletes (500 at most).</translation>
    </message>
    <message>
        <source>テストのセッション %1 を読みません: %2</source>
        <translation>Testing session %1 is not read: %2</translation>
    </message>
    <message>
        <source>フォルダーが読み取り専用で、ほかのプログラムがファイルを変えられるため、ここでは読めません。</source>
        <translation>The folder is read-only and another program may still change the file: it cannot be read here.</translation>
    </message>
    <message>
        <source>フォルダーが読み取り専用です: 記録は保留の一覧に入り、書けるようになったときに記録されます。</source>
        <translation>The folder is read-only: recording goes to the pending list and happens once it can be written again.</translation>
    </message>
    <message>
        <source>横にあった %1 はこのライブラリのものではないため、%2 として残し、ライブラリには入れていません。</source>
        <translation>%1 beside the library was not its own: it was kept as %2 and not taken into the library.</translation>
    </message>
    <message>
        <source>ライブラリの手元の写しが壊れていたため %1 として残し、新しく作りました。%2 件の計測結果をサーバーへ送り直します。</source>
        <translation>The library&apos;s local copy was damaged: it was kept as %1 and a new one made. Series to send to the server again: %2.</translation>
    </message>
    <message>
        <source>このアカウントには許されていない変更です。クラブのサーバーの管理者が権限を与えます。</source>
        <translation>This account may not make that change. The club server&apos;s administrator grants it.</translation>
    </message>
    <message>
        <source>装置が再接続されました (COM%1)。Enter で計測を続けます。</source>
        <translation>The device is connected again (COM%1). Press Enter to go on measuring.</translation>
    </message>
    <message>
        <source>前回保存されていない計測結果（%1 回）があります。復元しますか？</source>
        <translation>There are results from last time that were not saved (jumps: %1). Restore them?</translation>
    </message>
</context>
<context>
    <name>PowerFormula</name>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Sayers (反動あり)</source>
        <translation>Sayers (countermovement)</translation>
    </message>
    <message>
        <source>Sayers (スクワット ジャンプ)</source>
        <translation>Sayers (squat jump)</translation>
    </message>
    <message>
        <source>Harman</source>
        <translation>Harman</translation>
    </message>
    <message>
        <source>Lewis</source>
        <translation>Lewis</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>跳躍測定レポート</source>
        <translation>Jump report</translation>
    </message>
    <message>
        <source>計測開始 %1</source>
        <translation>Started %1</translation>
    </message>
    <message>
        <source>連続跳躍 (リバウンド ジャンプ)</source>
        <translation>Rebound jumps</translation>
    </message>
    <message>
        <source>パワー: %1</source>
        <translation>Power: %1</translation>
    </message>
    <message>
        <source>選手レポート</source>
        <translation>Athlete report</translation>
    </message>
    <message>
        <source>期間 %1    %2 件</source>
        <translation>Period: %1    %2 series</translation>
    </message>
    <message>
        <source>計測開始</source>
        <translation>Started</translation>
    </message>
    <message>
        <source>試技</source>
        <translation>Trial</translation>
    </message>
    <message>
        <source>跳躍数</source>
        <translation>Jumps</translation>
    </message>
    <message>
        <source>平均 (cm)</source>
        <translation>Mean (cm)</translation>
    </message>
    <message>
        <source>最高 (cm)</source>
        <translation>Best (cm)</translation>
    </message>
    <message>
        <source>標準偏差 (cm)</source>
        <translation>SD (cm)</translation>
    </message>
    <message>
        <source>体重 (kg)</source>
        <translation>Weight (kg)</translation>
    </message>
    <message>
        <source>すべての系列</source>
        <translation>all series</translation>
    </message>
    <message numerus="yes">
        <source>%n 回</source>
        <translation>
            <numerusform>%n jump</numerusform>
            <numerusform>%n jumps</numerusform>
        </translation>
    </message>
    <message>
        <source>テストのセッション</source>
        <translation>Testing session</translation>
    </message>
    <message>
        <source>番号 %1</source>
        <translation>Nos. %1</translation>
    </message>
    <message>
        <source>その日の最高 RJ指数 (m/s)</source>
        <translation>The day&apos;s best RJ index (m/s)</translation>
    </message>
    <message>
        <source>その日の最高跳躍高 (cm)</source>
        <translation>The day&apos;s best jump height (cm)</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>最高</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>順位</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>変化</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>判定</source>
        <translation>Readiness</translation>
    </message>
    <message>
        <source>欠席</source>
        <translation>Absent</translation>
    </message>
    <message>
        <source>基準値より低い</source>
        <translation>Below baseline</translation>
    </message>
    <message>
        <source>跳躍テスト</source>
        <translation>Jump tests</translation>
    </message>
    <message>
        <source>ドロップジャンプ・プロファイル</source>
        <translation>Drop-jump profile</translation>
    </message>
    <message>
        <source>反動利用率 (CMJ ÷ SJ の最高)</source>
        <translation>Eccentric utilisation ratio (best CMJ ÷ best SJ)</translation>
    </message>
    <message>
        <source>%1    CMJ %2 cm    SJ %3 cm    %4</source>
        <translation>%1    CMJ %2 cm    SJ %3 cm    %4</translation>
    </message>
    <message>
        <source>時間内の連続跳躍 (Bosco の平均パワー)</source>
        <translation>Timed rebound tests (Bosco&apos;s mean power)</translation>
    </message>
    <message>
        <source>%1    %2 秒    %3 回    %4 W/kg    RJ 指数 最高 %5</source>
        <translation>%1    %2 s    %3 jumps    %4 W/kg    best RJ index %5</translation>
    </message>
</context>
<context>
    <name>ReportCommands</name>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>レポートの書き出し</source>
        <translation>Export report</translation>
    </message>
    <message>
        <source>CSV (UTF-8) (*.csv)</source>
        <translation>CSV (UTF-8) (*.csv)</translation>
    </message>
    <message>
        <source>Excel ブック (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>表計算ファイルへの書き出し</source>
        <translation>Export to a spreadsheet</translation>
    </message>
    <message>
        <source>書き出せる計測結果ファイルがありません。</source>
        <translation>There is no result file to write out.</translation>
    </message>
</context>
<context>
    <name>ResultCommands</name>
    <message>
        <source>読込み計測結果ファイルの指定</source>
        <translation>Choose the Results File to Read</translation>
    </message>
    <message>
        <source>計測結果ファイルの指定</source>
        <translation>Choose the Results File</translation>
    </message>
    <message>
        <source>csvファイル (*.csv);;全てのファイル (*)</source>
        <translation>CSV files (*.csv);;All files (*)</translation>
    </message>
</context>
<context>
    <name>SeriesComparison</name>
    <message>
        <source>計測結果の比較</source>
        <translation>Series compared</translation>
    </message>
    <message>
        <source>跳躍数</source>
        <translation>Jumps</translation>
    </message>
    <message>
        <source>平均 (cm)</source>
        <translation>Mean (cm)</translation>
    </message>
    <message>
        <source>標準偏差 (cm)</source>
        <translation>Standard deviation (cm)</translation>
    </message>
    <message>
        <source>最大値 (cm)</source>
        <translation>Maximum (cm)</translation>
    </message>
    <message>
        <source>最小値 (cm)</source>
        <translation>Minimum (cm)</translation>
    </message>
    <message>
        <source>差 (cm)</source>
        <translation>Difference (cm)</translation>
    </message>
    <message>
        <source>差 (%)</source>
        <translation>Difference (%)</translation>
    </message>
</context>
<context>
    <name>SessionHandOuts</name>
    <message>
        <source>セッションのレポート</source>
        <translation>Session report</translation>
    </message>
    <message>
        <source>セッションを書き出す</source>
        <translation>Export the session</translation>
    </message>
</context>
<context>
    <name>SessionStartDialog</name>
    <message>
        <source>テスト日を始める</source>
        <translation>Start a testing day</translation>
    </message>
    <message>
        <source>%1 (%2 人)</source>
        <translation>%1 (%2 athletes)</translation>
    </message>
    <message>
        <source>番号で指定</source>
        <translation>By numbers</translation>
    </message>
    <message>
        <source>グループ(&amp;G)</source>
        <translation>&amp;Group</translation>
    </message>
    <message>
        <source>例: 3, 5, 12</source>
        <translation>e.g. 3, 5, 12</translation>
    </message>
    <message>
        <source>番号(&amp;N)</source>
        <translation>&amp;Numbers</translation>
    </message>
    <message>
        <source>跳躍の種類(&amp;T)</source>
        <translation>Jump &amp;type</translation>
    </message>
    <message>
        <source>一人の跳躍数(&amp;J)</source>
        <translation>&amp;Jumps per athlete</translation>
    </message>
    <message>
        <source>メモ(&amp;M)</source>
        <translation>&amp;Notes</translation>
    </message>
    <message>
        <source>番号をカンマで区切って入力してください (例: 3, 5, 12)。</source>
        <translation>Type the numbers separated by commas (e.g. 3, 5, 12).</translation>
    </message>
</context>
<context>
    <name>TestingDay</name>
    <message>
        <source>番号 %1 の選手はライブラリにありません。</source>
        <translation>The library has no athlete number %1.</translation>
    </message>
    <message>
        <source>前の選手の計測結果を保存しています。</source>
        <translation>Saving the last athlete&apos;s results.</translation>
    </message>
    <message>
        <source>跳躍の途中です。着地してから次へ進んでください。</source>
        <translation>A jump is under way. Move on after the landing.</translation>
    </message>
    <message>
        <source>保存しました: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>名簿の端です。</source>
        <translation>End of the roster.</translation>
    </message>
</context>
<context>
    <name>TestingDayPanels</name>
    <message>
        <source>テスト日(&amp;D)</source>
        <translation>Testing &amp;day</translation>
    </message>
    <message>
        <source>テスト日を始める(&amp;S)...</source>
        <translation>&amp;Start a testing day...</translation>
    </message>
    <message>
        <source>テスト日を再開する(&amp;O)...</source>
        <translation>Re&amp;open a testing day...</translation>
    </message>
    <message>
        <source>テスト日を終える(&amp;E)</source>
        <translation>&amp;End the testing day</translation>
    </message>
    <message>
        <source>次の選手(&amp;N)</source>
        <translation>&amp;Next athlete</translation>
    </message>
    <message>
        <source>前の選手(&amp;P)</source>
        <translation>&amp;Previous athlete</translation>
    </message>
    <message>
        <source>番号で選手へ(&amp;G)...</source>
        <translation>&amp;Go to an athlete...</translation>
    </message>
    <message>
        <source>欠席にする(&amp;A)</source>
        <translation>Mark &amp;absent</translation>
    </message>
    <message>
        <source>セッションのレポート(&amp;R)...</source>
        <translation>Session &amp;report...</translation>
    </message>
    <message>
        <source>セッションを書き出す(&amp;X)...</source>
        <translation>E&amp;xport the session...</translation>
    </message>
    <message>
        <source>選手用画面(&amp;V)</source>
        <translation>Athletes&apos; scree&amp;n</translation>
    </message>
    <message>
        <source>選手用画面の表示先(&amp;W)</source>
        <translation>Athletes&apos; screen &amp;on</translation>
    </message>
    <message>
        <source>選手用画面に判定を表示(&amp;F)</source>
        <translation>&amp;Flags on the athletes&apos; screen</translation>
    </message>
    <message>
        <source>名簿</source>
        <translation>Roster</translation>
    </message>
    <message>
        <source>リーダーボード</source>
        <translation>Leaderboard</translation>
    </message>
    <message>
        <source>テストのセッションはまだありません。</source>
        <translation>There is no testing session yet.</translation>
    </message>
    <message>
        <source>テスト日を再開する</source>
        <translation>Reopen a testing day</translation>
    </message>
    <message>
        <source>セッション(&amp;S)</source>
        <translation>&amp;Session</translation>
    </message>
    <message>
        <source>番号で選手へ</source>
        <translation>Go to an athlete</translation>
    </message>
    <message>
        <source>選手の番号(&amp;N)</source>
        <translation>Athlete&apos;s &amp;number</translation>
    </message>
    <message>
        <source>保存中</source>
        <translation>saving</translation>
    </message>
    <message>
        <source>保存しました: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>テスト日を終えてから別のセッションを開いてください。</source>
        <translation>End the testing day before opening another session.</translation>
    </message>
</context>
<context>
    <name>TrendChart</name>
    <message>
        <source>傾向: 日数が足りません</source>
        <translation>not enough days for a trend</translation>
    </message>
    <message>
        <source>傾向 %1 %2/30日</source>
        <translation>Trend %1 %2 per 30 days</translation>
    </message>
    <message>
        <source>一日ごと  実線: 最高  破線: 平均  帯: 標準偏差  点線: 傾向</source>
        <translation>per day  solid: best  dashed: mean  band: standard deviation  dotted: trend</translation>
    </message>
    <message>
        <source>実線: 最高  破線: 平均  帯: 標準偏差  点線: 傾向</source>
        <translation>solid: best  dashed: mean  band: standard deviation  dotted: trend</translation>
    </message>
    <message>
        <source>%1  最高 %2 %5  平均 %3 %5  SD %4 %5</source>
        <translation>%1  best %2 %5  mean %3 %5  SD %4 %5</translation>
    </message>
</context>
</TS>
