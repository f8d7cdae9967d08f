#!/usr/bin/python3
"""Reads every cell of every sheet with openpyxl in read-only mode, the reference the import's
reader is timed against: bench/read_with_openpyxl.py WORKBOOK"""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)
rows = cells = 0
for sheet in book.worksheets:
    for row in sheet.iter_rows(values_only=True):
        rows += 1
        cells += len(row)
print("rows %d cells %d" % (rows, cells))
