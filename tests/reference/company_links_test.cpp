#include "reference/company_links.h"

#include <gtest/gtest.h>

TEST(CompanyLinks, TheEmailTest)
{
    const struct {
        const char* text;
        bool passes;
    } cases[] = {
        {"shop@example.com", true},    // a name, ".", a three-letter ending
        {"shop@example.cn", false},    // two letters after the only "."
        {"shop@example.com.cn", true}, // two dots, two letters at the end
        {"shop@ex..com", false},       // ".."
        {"shop.example.com", false},   // no "@"
        {"@example.com", false},       // nothing before the "@"
        {"sh op@example.com", false},  // a blank
        {"商店@example.com", false},   // not ASCII
        {"shop@a.bc", false},          // the part after "@" has 3 characters or fewer ...
        {"shop@abc", false},
        {"shop@a.bcd", true},   // ... and passes with 5
        {"shop@abcdef", false}, // no "." after the "@"
        {"shop@abc.", false},   // nothing after the "."
        {"shop@.abcd", true},   // the test asks no more
        {"first_last-1@mail.example.org", true},
        {"a@b@c.com", true},          // split at the first "@"
        {"shop@example.com ", false}, // the test itself does not trim
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompanyLinks::isEmailAddress(QString::fromUtf8(c.text)), c.passes) << "[" << c.text << "]";
}

TEST(CompanyLinks, WhatADoubleClickOpens)
{
    const struct {
        const char* box;
        const char* web;
        const char* mail;
    } cases[] = {
        {"www.example.com", "http://www.example.com", ""},
        {"  shop@example.com  ", "http://shop@example.com", "mailto:shop@example.com?subject"},
        {"http://www.example.com", "http://www.example.com", ""},
        {" HTTP://www.example.com ", "HTTP://www.example.com", ""},
        {"https://www.example.com", "https://www.example.com", ""},
        {"shop@example.cn", "http://shop@example.cn", ""},
        {"   ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(CompanyLinks::webAddress(QString::fromUtf8(c.box)), QString::fromUtf8(c.web));
        EXPECT_EQ(CompanyLinks::mailtoLink(QString::fromUtf8(c.box)), QString::fromUtf8(c.mail));
    }
}
