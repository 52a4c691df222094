#pragma once
// A long announcement page as users paste it: the official table copied from
// a browser, a news paragraph, a blog's how-to with an example, last year's
// numbers, a history table and a page footer, with many lines of prose.
#include <string>

inline std::string longAnnouncementPage()
{
    std::string page =
        "メインコンテンツへ移動\nホーム > 郵便・手紙 > 年賀状 > お年玉くじ\n"
        "令和8年用お年玉付郵便はがき等の当せん番号\n等級\t賞品名\t当せん割合（当せん本数）\t当せん番号※2\n"
        "1等\t現金30万円\nまたは\n選べる電子マネーギフト31万円分\nまたは\n2025年発行特殊切手集＆現金20万円\t100万本に1本\n"
        "（750本）\t6けた\n4\n5\n5\n7\n5\n6\n"
        "2等\t賞品カタログギフト（専用カタログ掲載の67点から1点）\t1万本に1本\n（75,000本）\t下4けた\n5\n0\n3\n7\n"
        "3等\tお年玉切手シート（85円切手と110円切手のシール式切手シート）\t100本に3本\n（2,250,000本）\t下2けた\n"
        "7\n3\n4\n4\n8\n4\n※1 当せん本数は発行枚数により変わります。\n※2 各組共通\n"
        "賞品の引換期間\t2026年1月19日（月）から同年7月21日（火）まで\n発行枚数\t785,047,000枚\n\n";
    for (int i = 0; i < 400; ++i) {
        page += "日本郵便は18日、2026年用のお年玉付き年賀はがきの当せん番号を発表した。毎年2~3枚は当たるという人も多く、"
                "写真 3 枚を添えて報告するブログもある。当たりの確かめ方：例えば 123456 なら下2けたの 56 を見ます。"
                "なお、2025年用の1等は176357、2等は2832だった。当せん倍率は2・5倍ほど、問い合わせは0120-23-2886まで。\n";
        page += "| 年 | 1等 | 2等 |\n|---|---|---|\n| 2024年 | 394372 | 1879 |\n\n";
    }
    page += "このページの先頭へ\n関連リンク\nCopyright © JAPAN POST Co.,Ltd. All Rights Reserved. 2026\n";
    return page;
}
