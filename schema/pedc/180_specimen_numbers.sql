-- A specimen's number is the one on its label: the specimen table numbers no
-- new row by itself, so a row is kept until both numbers are typed.
UPDATE DATATABLE SET FIELDS_ZJ = NULL WHERE NAME = 'ShiYang';
