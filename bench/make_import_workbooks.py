#!/usr/bin/python3
"""Writes customer workbooks of 20 columns for the import benchmark, with openpyxl (Debian's
python3-openpyxl) in its write-only mode:
    bench/make_import_workbooks.py FOLDER [ROWS ...]     (default rows: 10000 50000)
The first 13 columns are the ones the customer import's preset mapping reads."""
import datetime
import os
import random
import sys

import openpyxl

COLUMNS = ["单号", "顾客姓名", "固定电话", "移动电话", "家庭地址", "区域", "购买地点", "购买时间",
           "服务类型", "销售人员", "发票号码", "派工要求", "顾客意见",
           "品牌", "型号", "数量", "单价", "金额", "安装日期", "备注"]
SURNAMES = "王李张刘陈杨赵黄周吴徐孙胡朱高林何郭马罗"
GIVEN = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平"
AREAS = ["海淀区", "朝阳区", "丰台区", "西城区", "东城区", "通州区"]
PLACES = ["国美/中关村店", "苏宁/望京店", "京东/线上", "国美/方庄店"]
BRANDS = ["海尔", "美的", "格力", "西门子", "小天鹅"]


def write(path, rows, seed=16):
    rng = random.Random(seed)
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet("顾客资料")
    sheet.append(COLUMNS)
    start = datetime.date(2020, 1, 1)
    for i in range(rows):
        bought = start + datetime.timedelta(days=rng.randrange(1500))
        amount = rng.randrange(1, 4)
        price = rng.randrange(800, 9000) + 0.5 * rng.randrange(2)
        sheet.append([
            "", rng.choice(SURNAMES) + rng.choice(GIVEN) + rng.choice(GIVEN),
            "010-%08d" % rng.randrange(10 ** 8), 13800000000 + rng.randrange(10 ** 8),
            "%s学院路%d号%d室" % (rng.choice(AREAS), rng.randrange(1, 300), rng.randrange(101, 2400)),
            rng.choice(AREAS), rng.choice(PLACES), bought, rng.choice(["安装", "送货", "维修"]),
            rng.choice(["王芳", "刘强", "赵敏"]), "FP%08d" % i, "上午送货" if i % 3 == 0 else None,
            None, rng.choice(BRANDS), "KFR-%dGW" % rng.randrange(20, 80), amount, price, amount * price,
            bought + datetime.timedelta(days=rng.randrange(1, 10)), "第%d行" % (i + 2),
        ])
    book.save(path)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for rows in [int(r) for r in sys.argv[2:]] or [10000, 50000]:
        path = os.path.join(folder, "import-%d.xlsx" % rows)
        write(path, rows)
        print(path)


if __name__ == "__main__":
    main()
